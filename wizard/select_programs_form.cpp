#include "wizard/select_programs_form.h"

#include <FL/Fl.H>

#include "core/dialogs.h"
#include "core/system_helpers.h"
#include "core/text.h"
#include "ui/fltk_dialogs.h"
#include "ui/icon_images.h"
#include "wizard/program_page_rules.h"

namespace zq {

Tselectprogramsform::Tselectprogramsform(Edition edition)
    : Fl_Double_Window(392, 470, "Select Programs"),
      Label1_(10, 8, 372, 22),
      programslist_(10, 34, 372, 368),
      suggestprogram_(10, 408, 372, 24, "Suggest a Program to be Added to this List..."),
      ok_(222, 438, 78, 24, "&OK"),
      cancel_(304, 438, 78, 24, "&Cancel") {
  end();
  set_modal();
  Label1_.copy_label(wideToUtf8(selectProgramsHeadline(edition)).c_str());
  Label1_.align(FL_ALIGN_INSIDE | FL_ALIGN_LEFT | FL_ALIGN_WRAP);
  Label1_.labelsize(12);
  programslist_.setTreeLines(false);
  programslist_.setIcons(&catalogueIconImages());
  for (Fl_Button* b : {&suggestprogram_, &ok_, &cancel_}) {
    b->labelsize(12);
  }
  ok_.callback(okCallback, this);
  ok_.shortcut(FL_Enter);
  cancel_.callback(cancelCallback, this);
  suggestprogram_.callback(suggestCallback, this);
  callback(cancelCallback, this);  // closing the window is Cancel
}

void Tselectprogramsform::setSelection(const ProgramSelection& selection) {
  CheckTreeModel& model = programslist_.model();
  model.clear();
  const auto& catalogue = programCatalogue();
  for (size_t i = 0; i < catalogue.size(); ++i) {
    model.add(CheckTreeModel::root(), std::string(catalogue[i].name), static_cast<int>(i),
              CheckBox::TwoState, selection[i] ? Tick::On : Tick::Off, i);
  }
  programslist_.select(kNoNode, false);
  programslist_.refresh();
}

ProgramSelection Tselectprogramsform::checkedRows() const {
  ProgramSelection out{};
  const CheckTreeModel& model = const_cast<CheckTree&>(programslist_).model();
  for (NodeId id : model.node(CheckTreeModel::root()).children) {
    const CheckNode& n = model.node(id);
    if (n.data < out.size()) out[n.data] = n.tick == Tick::On;
  }
  return out;
}

bool Tselectprogramsform::runModal(Fl_Window* owner) {
  accepted_ = false;
  zq::runModal(*this, owner, &programslist_);
  return accepted_;
}

void Tselectprogramsform::suggestprogramClick() {
  std::u16string name;
  if (!inputBox(this, u"Suggest a Program",
                u"Please enter the program name you would like added to the list and click OK.",
                name)) {
    return;
  }
  openDocument(this, utf8ToWide(suggestionAddress(name)));
}

void Tselectprogramsform::okCallback(Fl_Widget*, void* self) {
  auto* form = static_cast<Tselectprogramsform*>(self);
  form->accepted_ = true;
  form->hide();
}

void Tselectprogramsform::cancelCallback(Fl_Widget*, void* self) {
  auto* form = static_cast<Tselectprogramsform*>(self);
  form->accepted_ = false;
  form->hide();
}

void Tselectprogramsform::suggestCallback(Fl_Widget*, void* self) {
  static_cast<Tselectprogramsform*>(self)->suggestprogramClick();
}

}  // namespace zq
