// Google Desktop: the search index and the gadgets go into the folders this
// computer's Google Desktop names, or below the chosen folder.
#include <string>
#include <string_view>

#include "programs/google_desktop_folders.h"
#include "stub/restore_helpers.h"
#include "stub/restore_run.h"
#include "stub/restorers.h"

namespace zq {

void restoreGoogleDesktop(RestoreRun& run, std::string_view programName) {
  run.view().setInfoText(u"Restoring your Google Desktop files...");
  std::u16string index, gadgets;
  if (run.detectFolder()) {
    index = googleDesktopIndexFolder();
    gadgets = googleDesktopGadgetFolder();
  } else {
    index = chosenFolder(run, u"Google Desktop\\appdata");
    gadgets = chosenFolder(run, u"Google Desktop\\gadgets");
  }
  // Without an index folder the program is not installed here. Without a
  // gadget folder the gadgets go back to the folders they came from.
  run.restored = !index.empty() && run.restoreEntries(index, u"gdindex", false, programName) &&
                 run.restoreEntries(gadgets, u"gdgadgets", false, programName);
  if (!run.restored) {
    run.errortext =
        u"An error occured while restoring your Google Desktop search index and gadgets.\n"
        u"Make sure Google Desktop is installed on this computer before restoring.";
  }
}

}  // namespace zq
