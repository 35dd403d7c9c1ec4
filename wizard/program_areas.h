// The parts of the wizard's pages that other widget classes fill: the
// program and file-type choice with the manual selection, and the search
// result.
// The form creates each through its factory function below (one place to
// plug in a richer widget) and talks to it only through these interfaces.
#pragma once

#include <FL/Fl_Group.H>

#include "archive/edition.h"
#include "selection/result_tree.h"
#include "wizard/settings.h"

namespace zq {

class ManualArea;

// The program page's choice of catalogue rows and file types.
class ProgramsArea : public Fl_Group {
 public:
  ProgramsArea(int x, int y, int w, int h) : Fl_Group(x, y, w, h) {}
  // Shows the selection and the file types' check flags of `settings`.
  virtual void load(const Settings& settings) = 0;
  // Puts what the user chose back into `settings`.
  virtual void store(Settings& settings) const = 0;
  // "Add / Remove Programs": lets the user pick the rows to list.
  virtual void chooseProgramsDialog() {}
  // The page's part of refreshControls.
  virtual void refresh() {}
  // The manual selection, shown in this area's right-hand pane.
  virtual ManualArea& manualArea() = 0;
};

// The manual selection of files and folders.
class ManualArea : public Fl_Group {
 public:
  ManualArea(int x, int y, int w, int h) : Fl_Group(x, y, w, h) {}
  virtual void load(const Settings& settings) = 0;
  virtual void store(Settings& settings) const = 0;
};

// The search result shown for choosing files (hidden while searching).
class SearchResultArea : public Fl_Group {
 public:
  SearchResultArea(int x, int y, int w, int h) : Fl_Group(x, y, w, h) {}
  // Shows the tree after a search; the user's ticks go into it directly.
  virtual void showTree(ResultTree& tree) = 0;
};

// The factories the form calls while it builds its pages, inside the page's
// group. Each returns a widget of the given geometry. `settings` is the
// form's mirror of its choices (it outlives the widgets); an area may work on
// it directly, load() and store() are then its moments to catch up.
ProgramsArea* makeProgramsArea(int x, int y, int w, int h, Settings& settings, Edition edition);
SearchResultArea* makeSearchResultArea(int x, int y, int w, int h, Edition edition);

}  // namespace zq
