#include "collectors/incredimail.h"

#include "collectors/catalogue.h"
#include "core/files.h"
#include "core/paths.h"
#include "programs/incredimail_folders.h"

namespace zq {
namespace {

constexpr std::string_view kProgramName = "IncrediMail";

}  // namespace

bool collectIncrediMail(Entries& entries) {
  const size_t index = static_cast<size_t>(catalogueIndex(kProgramName));
  entries.setInfoText(collectorInfoText(index, editionOf(entries.backupEdition())));
  const std::string program(kProgramName);

  // A per-user installation names its folder in the user's hive; otherwise
  // the machine-wide one (whose identities are the machine's) is used.
  RegRoot root = RegRoot::CurrentUser;
  std::u16string folder = incrediMailFolder(root, false);
  if (folder.empty()) {
    root = RegRoot::LocalMachine;
    folder = incrediMailFolder(root, true);
  }

  bool stored = false;
  if (!folder.empty()) {
    for (const IncrediMailIdentity& identity : incrediMailIdentities(root, folder)) {
      if (folderExists(identity.folder) &&
          entries.addFolder(identity.folder, u"*", u"", u"", identity.tag, program, true)) {
        stored = true;
      }
    }
    // The program's own parts: extras whose results do not count.
    for (std::u16string_view part : {u"Lex", u"AddOns", u"Runtime"}) {
      const std::u16string sub = folder + std::u16string(part);
      if (folderExists(sub)) {
        entries.addFolder(sub, u"*", u"", std::u16string(part), "root", program, true);
      }
    }
    entries.addFolder(folder, u"*", u"", u"", "root", program, false);
  }

  if (!stored && entries.errorText().empty()) entries.setErrorText(collectorFailureText(index));
  return stored;
}

}  // namespace zq
