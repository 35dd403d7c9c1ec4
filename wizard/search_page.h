// The search page: while the disk search runs it shows the folder being
// searched (shortened to fit its line) and keeps the window alive; when the
// user asked to pick the files it then shows the result tree, whose three-
// state boxes follow the result model's rules (unticking a file leaves its
// folders mixed; ticking a folder ticks everything below it).
//
// The page is the search's progress view. The form around it owns the
// buttons, the page captions and Cancel; it says whether the user has
// cancelled and acts on what the search's end asks for.
#pragma once

#include <FL/Fl_Box.H>
#include <FL/Fl_Group.H>

#include <chrono>
#include <functional>
#include <string>

#include "collectors/edition.h"
#include "core/progress_view.h"
#include "selection/result_tree.h"
#include "ui/check_tree.h"
#include "ui/icon_images.h"
#include "wizard/search_flow.h"
#include "wizard/settings.h"

namespace zq {

class SearchPage : public Fl_Group, public ProgressView {
 public:
  SearchPage(int x, int y, int w, int h, Edition edition, FileIcons& icons);

  // The search message's work: clears the tree, shows the search labels,
  // searches the fixed drives (an automated run searches the saved tree
  // again), then sets the headline and says what comes next. Tells the
  // user itself when nothing was found or the saved tree could not be
  // loaded (both answer NothingFound: the wizard then closes).
  AfterSearch runSearch(const Settings& settings, bool automatedRun);
  // The result tree for choosing files, "Click 'Next' to continue." below
  // it; the search labels hidden.
  void showResults();
  // Back to the state before a search (Restart).
  void reset();

  // Shows a folder in the search line, "..." + its end when it is too wide.
  void showSearchFolder(std::u16string_view path);

  ResultTree& resultTree() { return results_; }
  CheckTree& treeview() { return treeview_; }
  Fl_Box& searchfolder() { return searchfolder_; }
  Fl_Box& searchtitle() { return searchtitle_; }

  // Whether the user has confirmed Cancel (the form's `cancelled`).
  std::function<bool()> isCancelled;

  // ProgressView
  void setTitle(const std::u16string& text) override;
  void setProgressText(const std::u16string& text) override;
  void setProgressBar(int) override {}
  void setInfoText(const std::u16string&) override {}
  int textWidth(std::u16string_view text) override;
  void pump() override;
  bool cancelled() override { return isCancelled && isCancelled(); }

 private:
  void fillTreeView();
  void treeviewChecked(NodeId id, Tick tick);
  void syncTicks();
  void showSearchLabels(bool show);

  Edition edition_;
  FileIcons& icons_;
  Fl_Box searchtitle_;
  Fl_Box fewminutes_;
  Fl_Box searchlabel_;
  Fl_Box searchfolder_;
  CheckTree treeview_;
  Fl_Box Label17_;
  ResultTree results_;
  std::chrono::steady_clock::time_point lastPump_{};
};

}  // namespace zq
