#include "wizard/search_page.h"

#include <FL/Fl.H>
#include <FL/fl_draw.H>

#include "core/dialogs.h"
#include "core/text.h"
#include "selection/disk_search.h"
#include "selection/file_types.h"
#include "selection/tree_zvb.h"

namespace zq {
namespace {

constexpr int kFontSize = 12;
// The window catches up this often while the search works.
constexpr auto kPumpInterval = std::chrono::milliseconds(30);

Tick tickOf(CheckState state) {
  switch (state) {
    case CheckState::Checked: return Tick::On;
    case CheckState::Mixed: return Tick::Mixed;
    default: return Tick::Off;
  }
}

SearchNode* searchNodeOf(const CheckNode& n) {
  return reinterpret_cast<SearchNode*>(static_cast<uintptr_t>(n.data));
}

}  // namespace

SearchPage::SearchPage(int x, int y, int w, int h, Edition edition, FileIcons& icons)
    : Fl_Group(x, y, w, h),
      edition_(edition),
      icons_(icons),
      searchtitle_(x, y, w, 24),
      fewminutes_(x, y + 40, w, 20, "This may take a few minutes."),
      searchlabel_(x, y + 80, w, 20, "Searching folder:"),
      searchfolder_(x, y + 100, w, 20, "Searching..."),
      treeview_(x, y + 30, w, h - 56),
      Label17_(x, y + h - 20, w, 20, "Click 'Next' to continue.") {
  end();
  searchtitle_.labelfont(FL_HELVETICA_BOLD);
  searchtitle_.labelsize(14);
  for (Fl_Box* b : {&searchtitle_, &fewminutes_, &searchlabel_, &searchfolder_, &Label17_}) {
    b->align(FL_ALIGN_INSIDE | FL_ALIGN_LEFT | FL_ALIGN_CLIP);
    if (b != &searchtitle_) b->labelsize(kFontSize);
  }
  treeview_.setIcons(&icons_.images());
  treeview_.onCheck = [this](NodeId id, Tick tick) { treeviewChecked(id, tick); };
  reset();
}

void SearchPage::reset() {
  results_.clear();
  treeview_.model().clear();
  treeview_.refresh();
  setTitle(std::u16string(kSearchingTitle));
  searchfolder_.copy_label("Searching...");
  showSearchLabels(true);
  treeview_.hide();
  Label17_.hide();
}

void SearchPage::showSearchLabels(bool show) {
  for (Fl_Box* b : {&searchlabel_, &searchfolder_, &fewminutes_}) {
    if (show) b->show(); else b->hide();
  }
}

AfterSearch SearchPage::runSearch(const Settings& settings, bool automatedRun) {
  results_.clear();
  treeview_.model().clear();
  treeview_.hide();
  Label17_.hide();
  showSearchLabels(true);
  redraw();
  const std::u16string patterns = searchPatternList(settings.selection, settings.checkedTypes);
  DiskSearch search(results_, patterns, *this, searchtitle_.w());
  if (automatedRun) {
    showSearchLabels(false);
    Fl::check();
    std::string why;
    const bool loaded = loadResultTree(resultTreeFilePath(), results_, why);
    showSearchLabels(true);
    if (!loaded) {
      errorBox(window(), kAutomatedSearchFailedText);
      return AfterSearch::NothingFound;
    }
    search.searchSavedTree();
  } else {
    search.searchFixedDrives();
  }
  setTitle(searchDoneTitle(edition_));
  const AfterSearch next =
      afterSearch(cancelled(), results_.empty(), automatedRun, settings.specifyFiles);
  if (next == AfterSearch::NothingFound) errorBox(window(), kNothingFoundText);
  if (next == AfterSearch::ChooseFiles) showResults();
  return next;
}

void SearchPage::showResults() {
  fillTreeView();
  showSearchLabels(false);
  treeview_.show();
  Label17_.show();
  redraw();
}

void SearchPage::fillTreeView() {
  CheckTreeModel& model = treeview_.model();
  model.clear();
  // Node by node in tree order; `parents` maps the model's parents to rows.
  std::vector<std::pair<const SearchNode*, NodeId>> parents{{&results_.root(), 0}};
  for (const SearchNode* at = results_.following(results_.root()); at;
       at = results_.following(*at)) {
    while (parents.back().first != at->parent) parents.pop_back();
    const bool isDrive = results_.isRoot(*at->parent);
    const int icon = isDrive ? int(FileIcons::kDrive)
                     : at->hasChildren() ? int(FileIcons::kFolder)
                                         : icons_.indexForName(at->name);
    const NodeId id =
        model.add(parents.back().second, wideToUtf8(at->name), icon, CheckBox::ThreeState,
                  tickOf(at->state), static_cast<uint64_t>(reinterpret_cast<uintptr_t>(at)));
    if (at->hasChildren()) {
      model.node(id).expanded = isDrive;  // drives open, as the search leaves them
      parents.emplace_back(at, id);
    }
  }
  model.changed();
  treeview_.refresh();
}

void SearchPage::treeviewChecked(NodeId id, Tick tick) {
  SearchNode* node = searchNodeOf(treeview_.model().node(id));
  if (!node) return;
  results_.userChecked(*node, tick == Tick::Off ? CheckState::Unchecked : CheckState::Checked);
  syncTicks();
}

void SearchPage::syncTicks() {
  CheckTreeModel& model = treeview_.model();
  std::vector<NodeId> stack(model.node(0).children.begin(), model.node(0).children.end());
  while (!stack.empty()) {
    const NodeId id = stack.back();
    stack.pop_back();
    CheckNode& n = model.node(id);
    n.tick = tickOf(searchNodeOf(n)->state);
    stack.insert(stack.end(), n.children.begin(), n.children.end());
  }
  treeview_.redraw();
}

void SearchPage::showSearchFolder(std::u16string_view path) {
  setProgressText(shortenedSearchPath(path, *this, searchtitle_.w()));
}

void SearchPage::setTitle(const std::u16string& text) {
  searchtitle_.copy_label(wideToUtf8(text).c_str());
  searchtitle_.redraw();
}

void SearchPage::setProgressText(const std::u16string& text) {
  searchfolder_.copy_label(wideToUtf8(text).c_str());
  searchfolder_.redraw();
}

int SearchPage::textWidth(std::u16string_view text) {
  fl_font(searchfolder_.labelfont(), searchfolder_.labelsize());
  return static_cast<int>(fl_width(wideToUtf8(text).c_str()));
}

void SearchPage::pump() {
  const auto now = std::chrono::steady_clock::now();
  if (now - lastPump_ < kPumpInterval) return;
  lastPump_ = now;
  Fl::check();
}

}  // namespace zq
