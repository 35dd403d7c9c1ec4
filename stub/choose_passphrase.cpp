#include "stub/choose_passphrase.h"

#include <FL/Fl.H>

#include "core/dialogs.h"
#include "core/text.h"
#include "stub/archive_opening.h"
#include "stub/stub_texts.h"
#include "ui/fltk_dialogs.h"

namespace zq {

Tchoosephrase::Tchoosephrase(ArchiveReader& reader)
    : reader_(reader),
      window_(380, 112),
      label1_(12, 12, 356, 20),
      passphrase_(12, 38, 356, 24),
      ok_(196, 76, 84, 26, "OK"),
      cancel_(284, 76, 84, 26, "Cancel") {
  window_.copy_label(wideToUtf8(stubtext::kPassphraseCaption).c_str());
  label1_.copy_label(wideToUtf8(stubtext::kPassphrasePrompt).c_str());
  label1_.align(FL_ALIGN_LEFT | FL_ALIGN_INSIDE);
  ok_.callback(okCallback, this);
  ok_.shortcut(FL_Enter);
  cancel_.callback(cancelCallback, this);
  cancel_.shortcut(FL_Escape);
  // The close box and Esc are the dialog's Cancel.
  window_.callback(cancelCallback, this);
  window_.end();
}

bool Tchoosephrase::showModal() {
  accepted_ = false;
  passphrase_.value("");
  runModal(window_, nullptr, &passphrase_);
  return accepted_;
}

void Tchoosephrase::okCallback(Fl_Widget*, void* self) {
  static_cast<Tchoosephrase*>(self)->okClick();
}

void Tchoosephrase::cancelCallback(Fl_Widget*, void* self) {
  static_cast<Tchoosephrase*>(self)->window_.hide();
}

void Tchoosephrase::okClick() {
  if (tryPassphrase(reader_, passphrase_.value()) == PassphraseCheck::Accepted) {
    accepted_ = true;
    window_.hide();
    return;
  }
  errorBox(&window_, stubtext::kIncorrectPassphrase);
  passphrase_.take_focus();
}

}  // namespace zq
