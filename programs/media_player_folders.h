// Where Windows Media Player keeps its data: its data folder below AppData,
// its skins and visualizations in its program folder, and the playlists in
// the folder it rips music to.
#pragma once

#include <string>

namespace zq {

// AppData\Microsoft\Media Player\ (empty when AppData is unknown).
std::u16string mediaPlayerDataFolder();

// Program Files\Windows Media Player\ (empty when Program Files is unknown).
std::u16string mediaPlayerProgramFolder();

// The rip folder's "playlists\"; empty when no rip folder is set, so that no
// "playlists" folder relative to wherever the program runs is taken.
std::u16string mediaPlayerPlaylistFolder();

}  // namespace zq
