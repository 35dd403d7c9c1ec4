// IncrediMail: the archive's default identity goes into the target's default
// identity folder and its n-th other identity into the target's n-th other
// one (each current identity folder moved aside first), the program's own
// parts into the application folder; or all of it below the chosen folder.
#include <string>

#include "core/files.h"
#include "core/paths.h"
#include "core/text.h"
#include "programs/incredimail_folders.h"
#include "stub/move_aside.h"
#include "stub/restore_run.h"
#include "stub/restorers.h"

namespace zq {
namespace {

bool restoreDetected(RestoreRun& run, std::string_view programName) {
  // The machine-wide installation first, then the user's own.
  RegRoot root = RegRoot::LocalMachine;
  std::u16string folder = incrediMailFolder(root, false);
  if (folder.empty()) {
    root = RegRoot::CurrentUser;
    folder = incrediMailFolder(root, true);
    if (folder.empty()) return false;
  }

  bool restored = false;
  for (const IncrediMailIdentity& identity : incrediMailIdentities(root, folder)) {
    const std::u16string tag = utf8ToWide(identity.tag);
    if (!moveAsideFor(run, identity.folder, tag, programName).empty()) {
      run.makeFolders(identity.folder);
    }
    if (run.restoreEntries(identity.folder, tag, false, programName)) restored = true;
  }
  run.restoreEntries(folder, u"root", true, programName);
  return restored;
}

bool restoreChosen(RestoreRun& run, std::string_view programName) {
  const std::u16string base = addBackslash(run.destinationPath()) + u"IncrediMail\\";
  bool anyProfile = false;
  for (int i = 0;; ++i) {
    const std::u16string number = utf8ToWide(std::to_string(i));
    if (!run.restoreEntries(base + u"identity" + number, u"profile" + number, false, programName)) {
      break;
    }
    anyProfile = true;
  }
  const bool main = run.restoreEntries(base + u"MainProfile", u"default", false, programName);
  run.restoreEntries(base, u"root", true, programName);
  return main || anyProfile;
}

}  // namespace

void restoreIncrediMail(RestoreRun& run, std::string_view programName) {
  run.view().setInfoText(u"Restoring IncrediMail Files...");
  run.restored =
      run.detectFolder() ? restoreDetected(run, programName) : restoreChosen(run, programName);
  if (!run.restored) {
    run.errortext =
        u"An error occured while restoring your IncrediMail "
        u"data.\nThis file may be "
        u"corrupt!";
  }
}

}  // namespace zq
