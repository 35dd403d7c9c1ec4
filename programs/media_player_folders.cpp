#include "programs/media_player_folders.h"

#include "core/known_folders.h"
#include "core/paths.h"
#include "core/registry_helpers.h"

namespace zq {

std::u16string mediaPlayerDataFolder() {
  return below(appDataFolder(), u"Microsoft\\Media Player\\");
}

std::u16string mediaPlayerProgramFolder() {
  return below(programFilesFolder(), u"Windows Media Player\\");
}

std::u16string mediaPlayerPlaylistFolder() {
  const std::u16string rip = readUserRegString(u"SOFTWARE\\Microsoft\\MediaPlayer\\Preferences",
                                               u"SavedTrackFoldersRipDir", u"");
  return below(rip, u"playlists\\");
}

}  // namespace zq
