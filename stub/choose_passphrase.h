// The passphrase dialog shown before the wizard when the archive is
// enciphered: it stays open until the typed passphrase opens the archive's
// check block (the reader then holds the key) or the user cancels.
#pragma once

#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Secret_Input.H>

#include "archive/archive_reader.h"

namespace zq {

class Tchoosephrase {
 public:
  explicit Tchoosephrase(ArchiveReader& reader);

  // Shows the dialog modally; true when it closed with OK (the passphrase
  // was accepted), false when it was cancelled or closed.
  bool showModal();

 private:
  static void okCallback(Fl_Widget*, void* self);
  static void cancelCallback(Fl_Widget*, void* self);
  void okClick();

  ArchiveReader& reader_;
  bool accepted_ = false;
  Fl_Double_Window window_;
  Fl_Box label1_;
  Fl_Secret_Input passphrase_;
  Fl_Button ok_;  // also answers Enter
  Fl_Button cancel_;
};

}  // namespace zq
