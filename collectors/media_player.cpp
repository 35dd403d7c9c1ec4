#include "collectors/media_player.h"

#include "collectors/catalogue.h"
#include "core/files.h"
#include "programs/media_player_folders.h"

namespace zq {

namespace {

constexpr std::string_view kProgramName = "Windows Media Player";

}  // namespace

bool collectWindowsMediaPlayer(Entries& entries) {
  const std::u16string playlists = mediaPlayerPlaylistFolder();
  const std::u16string data = mediaPlayerDataFolder();
  const std::u16string install = mediaPlayerProgramFolder();

  bool stored = false;
  if (!install.empty() && folderExists(install) && !playlists.empty() &&
      folderExists(playlists)) {
    const std::string name(kProgramName);
    // Every part is tried; one stored part is enough.
    const auto add = [&](const std::u16string& folder, std::u16string_view masks,
                         const std::string& tag) {
      if (folder.empty() || !folderExists(folder)) return false;
      return entries.addFolder(folder, std::u16string(masks), u"", u"", tag, name, true);
    };
    stored |= add(data, u"*", "data");
    stored |= add(install + u"skins", u"*", "skins");
    stored |= add(install + u"visualizations", u"*", "visualizations");
    stored |= add(playlists, u"*.wpl", "libraries");
  }
  if (!stored && entries.errorText().empty()) {
    entries.setErrorText(collectorFailureText(static_cast<size_t>(catalogueIndex(kProgramName))));
  }
  return stored;
}

}  // namespace zq
