#include "wizard/search_flow.h"

namespace zq {

AfterSearch afterSearch(bool cancelled, bool treeEmpty, bool automatedRun, bool specifyFiles) {
  if (cancelled) return AfterSearch::Stop;
  if (treeEmpty) return AfterSearch::NothingFound;
  if (!automatedRun && specifyFiles) return AfterSearch::ChooseFiles;
  return AfterSearch::Backup;
}

std::u16string searchDoneTitle(Edition edition) {
  return edition == Edition::Backup ? u"Select the files you want to backup..."
                                    : u"Select the files you want to transfer...";
}

}  // namespace zq
