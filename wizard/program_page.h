// The program page's content: on the left the list of chosen entries (row 0
// the manual file selection, then the selected catalogue entries with their
// icons) and the "Add / Remove Programs" button; on the right the pane of
// the focused row: a program's description, a file-type group's types with
// their ticks over the watermark of the group's first type, or the manual
// selection tree (or the link that enables it).
//
// Each area keeps its part of the wizard's choices (the page: the selection
// and the file types' ticks; the manual area: whether manual selection is
// enabled, and the manual selection): load() takes them from the settings,
// store() puts them back.
#pragma once

#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Group.H>

#include <map>
#include <memory>
#include <string>

#include "archive/edition.h"
#include "ui/check_tree.h"
#include "ui/icon_images.h"
#include "ui/wrapped_link.h"
#include "wizard/manual_tree.h"
#include "wizard/program_areas.h"
#include "wizard/select_programs_form.h"
#include "selection/file_types.h"
#include "wizard/settings.h"

namespace zq {

// The manual selection tree with, in its place while manual selection is
// not enabled, the link that enables it.
class ManualSelectionArea : public ManualArea {
 public:
  ManualSelectionArea(int x, int y, int w, int h, FileIcons& icons);
  void load(const Settings& settings) override;
  void store(Settings& settings) const override;

  bool enabled() const { return enabled_; }
  void enable() { enabled_ = true; }
  const ManualSelection& selection() const { return selection_; }
  ManualTree& manualselection() { return tree_; }
  WrappedLink& manualselectwarninglabel() { return warning_; }
  // Shows the tree or the link.
  void showTree(bool tree);

 private:
  ManualSelection selection_;
  bool enabled_ = false;
  ManualTree tree_;
  WrappedLink warning_;
};

class ProgramPage : public ProgramsArea {
 public:
  ProgramPage(int x, int y, int w, int h, Edition edition, FileIcons& icons);

  void load(const Settings& settings) override;
  void store(Settings& settings) const override;
  void chooseProgramsDialog() override { addremoveprogramsClick(); }
  void refresh() override;
  ManualArea& manualArea() override { return manualArea_; }

  // The list's rows again from the selection (row 0 selected, its pane shown).
  void rebuildProgramList();
  // "Add / Remove Programs": the dialog from the current selection; OK takes
  // its ticks.
  void addremoveprogramsClick();
  // The pane of a list row.
  void programslistChange(int row);
  void manualselectwarninglabelClick();
  // The small icon of a pattern's extension (cached per extension).
  int extensionIconIndex(std::u16string_view pattern);
  // The picture behind the file-type list for an extension (".wpd").
  void fileTypeWatermark(std::u16string_view extension);

  CheckTree& programslist() { return programslist_; }
  CheckTree& filetypeslist() { return filetypeslist_; }
  Fl_Box& filetypeslabel() { return filetypeslabel_; }
  Fl_Button& addremoveprograms() { return addremoveprograms_; }
  ManualSelectionArea& manualSelectionArea() { return manualArea_; }
  // The dialog, a window of its own, made at first use.
  Tselectprogramsform& dialog();
  int currentEntry() const { return currentEntry_; }

 private:
  void showFileTypes(int entry);
  void clearFileTypes();
  void layoutPane(bool withDescription);

  ProgramSelection selection_{};
  FileTypeChecks checkedTypes_;
  FileIcons& icons_;
  Edition edition_;
  std::unique_ptr<Tselectprogramsform> dialog_;
  CheckTree programslist_;
  Fl_Button addremoveprograms_;
  Fl_Box filetypeslabel_;
  CheckTree filetypeslist_;
  ManualSelectionArea manualArea_;
  int currentEntry_ = -1;
  std::map<std::u16string, int> iconCache_;  // extension (lower case) -> icon index
  std::unique_ptr<Fl_Image> watermark_;
};

}  // namespace zq
