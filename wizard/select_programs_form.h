// The "Select Programs" dialog: all 34 catalogue entries with their icons
// and a check box each, ticked as the current selection; OK hands back the
// ticks, Cancel changes nothing. A button opens the maker's page where a
// user can suggest a program for the list.
#pragma once

#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Button.H>

#include "collectors/catalogue.h"
#include "archive/edition.h"
#include "ui/check_tree.h"

namespace zq {

class Tselectprogramsform : public Fl_Double_Window {
 public:
  explicit Tselectprogramsform(Edition edition);

  // Gives the list one row per catalogue entry, ticked as `selection`.
  void setSelection(const ProgramSelection& selection);
  // The rows' ticks, in catalogue order.
  ProgramSelection checkedRows() const;
  // Shows the dialog modally, centred on `owner` (or the screen), until OK
  // or Cancel; true for OK.
  bool runModal(Fl_Window* owner);

  CheckTree& programslist() { return programslist_; }
  Fl_Button& suggestprogram() { return suggestprogram_; }
  Fl_Button& okButton() { return ok_; }
  Fl_Button& cancelButton() { return cancel_; }

  // Asks for a program name and opens the suggestion page for it.
  void suggestprogramClick();

 private:
  static void okCallback(Fl_Widget*, void* self);
  static void cancelCallback(Fl_Widget*, void* self);
  static void suggestCallback(Fl_Widget*, void* self);

  Fl_Box Label1_;
  CheckTree programslist_;
  Fl_Button suggestprogram_;
  Fl_Button ok_;  // also answers Enter
  Fl_Button cancel_;
  bool accepted_ = false;
};

}  // namespace zq
