// The page areas: the program page (wizard/program_page.h) and the search
// result tree (wizard/result_tree_view.h).
#include "wizard/program_areas.h"

#include "ui/icon_images.h"
#include "wizard/program_page.h"
#include "wizard/result_tree_view.h"

namespace zq {

ProgramsArea* makeProgramsArea(int x, int y, int w, int h, Settings&, Edition edition) {
  return new ProgramPage(x, y, w, h, edition, desktopFileIcons());
}

SearchResultArea* makeSearchResultArea(int x, int y, int w, int h, Edition) {
  return new ResultTreeView(x, y, w, h, desktopFileIcons());
}

}  // namespace zq
