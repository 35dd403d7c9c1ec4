// Windows Media Player: its data, skins, visualizations and the rip folder's
// playlists go where this computer's Media Player keeps them, or below the
// chosen folder.
#include <string>
#include <string_view>

#include "core/files.h"
#include "programs/media_player_folders.h"
#include "stub/restore_helpers.h"
#include "stub/restore_run.h"
#include "stub/restorers.h"

namespace zq {

void restoreMediaPlayer(RestoreRun& run, std::string_view programName) {
  run.view().setInfoText(u"Restoring your Windows Media Player Files...");
  std::u16string data, skins, visualizations, libraries;
  bool installed = true;
  if (run.detectFolder()) {
    const std::u16string program = mediaPlayerProgramFolder();
    installed = !program.empty() && folderExists(program);
    data = mediaPlayerDataFolder();
    skins = program + u"skins";
    visualizations = program + u"visualizations";
    // Without a rip folder on this computer the playlists go back to the
    // folder they came from (an empty base), under the usual target checks.
    libraries = mediaPlayerPlaylistFolder();
  } else {
    const std::u16string player = chosenFolder(run, u"Windows Media Player\\");
    data = player + u"Appdata";
    skins = player + u"Skins";
    visualizations = player + u"Visualizations";
    libraries = player + u"Libraries";
  }
  run.restored = installed && extractInto(run, data, u"data", true, programName) &&
                 extractInto(run, skins, u"skins", true, programName) &&
                 extractInto(run, visualizations, u"visualizations", true, programName) &&
                 run.restoreEntries(libraries, u"libraries", true, programName);
  if (!run.restored) {
    run.errortext =
        u"An error occured while restoring your Windows Media Player libraries, skins and "
        u"visualizations.\nMake sure Windows Media Player is installed on this computer before "
        u"restoring.";
  }
}

}  // namespace zq
