// Where the wizard goes when the disk search has ended, and the texts of
// the search page, worked out without a window.
#pragma once

#include <string>

#include "collectors/edition.h"

namespace zq {

enum class AfterSearch {
  Stop,         // the user cancelled: the wizard is closing
  NothingFound, // tell the user, then close the wizard
  ChooseFiles,  // show the result tree; Back reads "Restart", Next leads on to the run
  Backup,       // go straight on to the run
};

// Nothing found ends the wizard (unless the user cancelled); the result
// tree is shown only in an interactive run where the user asked to specify
// the files, else the run starts at once.
AfterSearch afterSearch(bool cancelled, bool treeEmpty, bool automatedRun, bool specifyFiles);

inline constexpr std::u16string_view kSearchingTitle = u"Searching your computer for files...";
// The headline once the search has ended.
std::u16string searchDoneTitle(Edition edition);

}  // namespace zq
