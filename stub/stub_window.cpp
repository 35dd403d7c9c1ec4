#include "stub/stub_window.h"

#include <FL/Fl.H>
#include <FL/fl_draw.H>

#include "core/dialogs.h"
#include "core/text.h"
#include "stub/restore_summary.h"
#include "stub/stub_texts.h"
#include "stub/terminal_flow.h"
#include "ui/icon_images.h"

namespace zq {
namespace {

// The window's client area and its parts.
constexpr int kWidth = 625, kHeight = 447;
constexpr int kTabsWidth = 160;   // the page control's tabs, on its left side
constexpr int kTabInset = 10;
constexpr int kPagesHeight = 398;  // above the button row
constexpr int kLeft = kTabsWidth + 20, kInner = kWidth - kTabsWidth - 40;
constexpr int kTitleSize = 14;

// Columns of the ready page's plan and the last page's outcome (FLTK keeps
// the pointers).
const int kPlanColumns[] = {140, 64, 0};
const int kOutcomeColumns[] = {200, 70, 0};

const Fl_Color kTabsColour = fl_rgb_color(0x2b, 0x4a, 0x75);
const Fl_Color kTabTextColour = fl_rgb_color(0xdd, 0xe6, 0xf2);

int pageIndex(StubPage page) { return static_cast<int>(page); }

// FLTK reads "@" in a label as the start of a symbol: a text shown as it is
// has each one doubled.
std::string labelText(std::u16string_view text) {
  std::string out;
  for (char c : wideToUtf8(text)) {
    out += c;
    if (c == '@') out += '@';
  }
  return out;
}

void setLabel(Fl_Widget* widget, std::u16string_view text) {
  widget->copy_label(labelText(text).c_str());
}

Fl_Box* textBox(int x, int y, int w, int h, std::u16string_view text, bool bold = false) {
  auto* box = new Fl_Box(x, y, w, h);
  setLabel(box, text);
  box->align(FL_ALIGN_TOP_LEFT | FL_ALIGN_INSIDE | FL_ALIGN_WRAP);
  if (bold) {
    box->labelfont(FL_HELVETICA_BOLD);
    box->labelsize(kTitleSize);
  }
  return box;
}

Fl_Box* clickNext(std::u16string_view text = stubtext::kClickNext) {
  return textBox(kLeft, kPagesHeight - 34, kInner, 20, text);
}

// A read-only list of lines whose columns are separated by tabs.
Fl_Browser* summaryList(int y, int h, const int* columns) {
  auto* list = new Fl_Browser(kLeft, y, kInner, h);
  list->format_char(0);  // "@" is text, not a format
  list->column_widths(columns);
  list->textsize(12);
  return list;
}

template <void (Tstubform::*handler)()>
void call(Fl_Widget*, void* form) {
  (static_cast<Tstubform*>(form)->*handler)();
}

}  // namespace

Tstubform::Tstubform(ArchiveReader& reader, FolderPicker picker)
    : reader_(reader),
      picker_(std::move(picker)),
      product_(productText(reader.trailer())),
      list_(buildRestoreList(reader.trailer())),
      pages_(isBackupEdition(reader.trailer().productname)),
      window_(kWidth, kHeight) {
  // A window caption is shown as it is ("@" included).
  window_.copy_label(wideToUtf8(wizardTitle(product_)).c_str());
  window_.callback(call<&Tstubform::closeBox>, this);

  buildTabs();
  buildWelcome();
  buildPrograms();
  buildDestination();
  buildReady();
  buildRestoring();

  auto* line = new Fl_Box(FL_THIN_DOWN_BOX, kTabsWidth, kPagesHeight, kWidth - kTabsWidth, 2,
                          nullptr);
  line->color(FL_BACKGROUND_COLOR);
  back_ = new Fl_Button(338, 410, 88, 26);
  setLabel(back_, kBackCaption);
  back_->callback(call<&Tstubform::backClick>, this);
  next_ = new Fl_Button(430, 410, 88, 26);
  next_->callback(call<&Tstubform::nextClick>, this);
  cancel_ = new Fl_Button(529, 410, 88, 26);
  setLabel(cancel_, kCancelCaption);
  cancel_->callback(call<&Tstubform::cancelClick>, this);
  window_.end();
  // Next is the default button: Enter anywhere presses it.
  next_->shortcut(FL_Enter);

  // The state before the first page change: Back disabled, "&Next  >".
  back_->deactivate();
  setLabel(next_, pages_.nextCaption());
  for (int i = 0; i < kStubPageCount; ++i) {
    if (i == pageIndex(StubPage::Welcome)) {
      pageGroups_[i]->show();
    } else {
      pageGroups_[i]->hide();
    }
  }
  updateDestinationControls();
  layoutTabs();
}

Tstubform::~Tstubform() = default;

void Tstubform::show() {
  window_.position((Fl::w() - kWidth) / 2, (Fl::h() - kHeight) / 2);
  window_.show();
}

// ---------------------------------------------------------------- building

void Tstubform::buildTabs() {
  // The column of tabs; the shown ones are laid out by layoutTabs().
  auto* column = new Fl_Box(FL_FLAT_BOX, 0, 0, kTabsWidth, kPagesHeight, nullptr);
  column->color(kTabsColour);
  for (int i = 0; i < kStubPageCount; ++i) {
    auto* tab = new Fl_Button(kTabInset, 0, kTabsWidth - kTabInset, 44);
    setLabel(tab, kStubTabCaptions[i]);
    tab->box(FL_FLAT_BOX);
    tab->align(FL_ALIGN_LEFT | FL_ALIGN_INSIDE | FL_ALIGN_WRAP);
    tab->clear_visible_focus();
    tab->callback(
        [](Fl_Widget* w, void* form) {
          auto* self = static_cast<Tstubform*>(form);
          for (int p = 0; p < kStubPageCount; ++p) {
            if (self->tabs_[p] == w) self->tabClick(static_cast<StubPage>(p));
          }
        },
        this);
    tabs_[i] = tab;
  }
  const bool backup = isBackupEdition(reader_.trailer().productname);
  // The edition's logo at the lower left of the page control.
  logo_ = new Fl_Box(10, kPagesHeight - 84, kTabsWidth - 20, 70);
  logo_->copy_label(backup ? "Zarvo\nBackup Prime" : "Quillo\nTransfer Prime");
  logo_->labelfont(FL_HELVETICA_BOLD_ITALIC);
  logo_->labelsize(16);
  logo_->labelcolor(backup ? fl_rgb_color(0xf2, 0xc1, 0x4e) : fl_rgb_color(0x8f, 0xd1, 0x9e));
  logo_->align(FL_ALIGN_LEFT | FL_ALIGN_INSIDE | FL_ALIGN_WRAP);
}

// The shown tabs one below the other, the current one in the page's colour.
void Tstubform::layoutTabs() {
  int y = 16;
  for (int i = 0; i < kStubPageCount; ++i) {
    Fl_Button* tab = tabs_[i];
    if (!pages_.tabShown(static_cast<StubPage>(i))) {
      tab->hide();
      continue;
    }
    const bool current = pages_.current() == static_cast<StubPage>(i);
    tab->resize(kTabInset, y, kTabsWidth - kTabInset, 44);
    tab->color(current ? FL_BACKGROUND_COLOR : kTabsColour);
    tab->labelcolor(current ? FL_FOREGROUND_COLOR : kTabTextColour);
    tab->labelfont(current ? FL_HELVETICA_BOLD : FL_HELVETICA);
    tab->show();
    y += 46;
  }
  window_.redraw();
}

Fl_Group* Tstubform::beginPage(StubPage page) {
  auto* group = new Fl_Group(kTabsWidth, 0, kWidth - kTabsWidth, kPagesHeight);
  pageGroups_[pageIndex(page)] = group;
  return group;
}

void Tstubform::buildWelcome() {
  beginPage(StubPage::Welcome);
  const bool backup = isBackupEdition(reader_.trailer().productname);
  welcometitle_ = textBox(kLeft, 20, kInner, 44, welcomeTitle(product_), true);
  welcomeinfo_ = textBox(kLeft, 76, kInner, 110, welcomeInfo(backup));
  // The picture: the wizard's emblem, a large "restore" arrow.
  auto* picture = new Fl_Box(FL_OVAL_BOX, kLeft + kInner / 2 - 60, 200, 120, 120, "@refresh");
  picture->color(fl_rgb_color(0xe4, 0xec, 0xf7));
  picture->labelcolor(kTabsColour);
  picture->labelsize(48);
  clickNext();
  pageGroups_[pageIndex(StubPage::Welcome)]->end();
}

void Tstubform::buildPrograms() {
  beginPage(StubPage::Programs);
  textBox(kLeft, 20, kInner, 24, stubtext::kProgramsTitle, true);
  programslist_ = new CheckTree(kLeft, 52, kInner, 300);
  programslist_->setTreeLines(false);
  // The program icons in table order; the manual selection has none.
  programslist_->setIcons(&catalogueIconImages());
  programslist_->onCheck = [this](NodeId id, Tick tick) {
    programslist_->model().node(id).tick = tick;
    programslist_->redraw();
    updateDestinationControls();
  };
  for (const RestoreListEntry& entry : list_) {
    listNodes_.push_back(programslist_->model().add(
        CheckTreeModel::root(), wideToUtf8(entry.text), entry.tableIndex, CheckBox::TwoState,
        entry.ticked ? Tick::On : Tick::Off));
  }
  programslist_->refresh();
  clickNext();
  pageGroups_[pageIndex(StubPage::Programs)]->end();
}

void Tstubform::buildDestination() {
  beginPage(StubPage::Destination);
  textBox(kLeft, 20, kInner, 24, stubtext::kDestinationTitle, true);
  textBox(kLeft, 52, kInner, 20, stubtext::kDestinationInfo);
  const auto radio = [this](int y, std::u16string_view text) {
    auto* button = new Fl_Round_Button(kLeft, y, kInner, 24);
    setLabel(button, text);
    button->type(FL_RADIO_BUTTON);
    button->callback(call<&Tstubform::updateDestinationControls>, this);
    return button;
  };
  detectfolder_ = radio(86, stubtext::kDetectFolder);
  detectfolder_->value(1);
  textBox(kLeft + 24, 112, kInner - 24, 50, stubtext::kDetectNote);
  specifyfolder_ = radio(172, stubtext::kSpecifyFolder);
  destinationpath_ = new Fl_Input(kLeft + 24, 202, kInner - 24 - 98, 26);
  browse_ = new Fl_Button(kLeft + kInner - 92, 202, 92, 26, "Browse...");
  browse_->callback(call<&Tstubform::browseClick>, this);
  clickNext();
  pageGroups_[pageIndex(StubPage::Destination)]->end();
}

void Tstubform::buildReady() {
  beginPage(StubPage::Ready);
  textBox(kLeft, 20, kInner, 24, stubtext::kReadyTitle, true);
  textBox(kLeft, 52, kInner, 50, stubtext::kClosePrograms);
  plan_ = summaryList(110, 240, kPlanColumns);
  clickNext(stubtext::kClickRestore);
  pageGroups_[pageIndex(StubPage::Ready)]->end();
}

void Tstubform::buildRestoring() {
  beginPage(StubPage::Restoring);
  progresstitle_ = textBox(kLeft, 20, kInner, 24, stubtext::kRestoringTitle, true);
  infolabel_ = textBox(kLeft, 52, kInner, 60, u"");
  progresslabel_ = textBox(kLeft, 118, kInner, 20, stubtext::kGettingInformation);
  progressbar_ = new Fl_Progress(kLeft, 142, kInner, 20);
  progressbar_->minimum(0);
  progressbar_->maximum(100);
  progressbar_->selection_color(fl_rgb_color(0x4a, 0x90, 0xd9));
  resulttext_ = new Fl_Text_Display(kLeft, 52, kInner, 118);
  resulttext_->buffer(&resultBuffer_);
  resulttext_->wrap_mode(Fl_Text_Display::WRAP_AT_BOUNDS, 0);
  resulttext_->box(FL_FLAT_BOX);
  resulttext_->color(FL_BACKGROUND_COLOR);
  resulttext_->textsize(12);
  resulttext_->hide();
  outcome_ = summaryList(120, 230, kOutcomeColumns);
  outcome_->hide();
  label18_ = clickNext(stubtext::kClickFinish);
  label18_->hide();
  pageGroups_[pageIndex(StubPage::Restoring)]->end();
}

// ---------------------------------------------------------------- handlers

void Tstubform::nextClick() {
  const bool emptyFolder = destinationpath_->size() == 0;
  switch (pages_.next(specifyfolder_->value() != 0, emptyFolder)) {
    case StubPages::NextResult::Close:
      window_.hide();
      return;
    case StubPages::NextResult::MissingFolder:
      pagesChange();
      errorBox(&window_, stubtext::kNoDestination);
      destinationpath_->take_focus();
      return;
    case StubPages::NextResult::Moved:
      pagesChange();
      return;
  }
}

void Tstubform::backClick() {
  pages_.back();
  pagesChange();
}

void Tstubform::tabClick(StubPage page) {
  pages_.selectTab(page);
  pagesChange();
}

void Tstubform::cancelClick() {
  if (!pages_.cancelEnabled()) return;
  const std::u16string question = std::u16string(stubtext::kCloseQuestionStart) + product_ +
                                  std::u16string(stubtext::kCloseQuestionEnd);
  if (!confirmBox(&window_, question)) return;
  cancelled_ = true;
  window_.hide();
}

// The close box (and Esc) is Cancel until the run has ended; then it is Finish.
void Tstubform::closeBox() {
  if (pages_.runFinished()) {
    window_.hide();
  } else {
    cancelClick();
  }
}

void Tstubform::browseClick() {
  if (!picker_) return;
  std::u16string folder = utf8ToWide(destinationpath_->value());
  if (!picker_(&window_, folder)) return;
  destinationpath_->value(wideToUtf8(folder).c_str());
}

void Tstubform::pagesChange() {
  const StubPage page = pages_.current();
  if (page != shownPage_) {
    pageGroups_[pageIndex(shownPage_)]->hide();
    pageGroups_[pageIndex(page)]->show();
    shownPage_ = page;
    if (page == StubPage::Ready) fillReadyPlan();
    if (page == StubPage::Restoring && pages_.runStarted() && !pages_.runFinished()) {
      // The run starts once the page has been drawn.
      Fl::add_timeout(
          0.0, [](void* form) { static_cast<Tstubform*>(form)->runRestoreNow(); }, this);
    }
  }
  setLabel(next_, pages_.nextCaption());
  pages_.nextEnabled() ? next_->activate() : next_->deactivate();
  pages_.backEnabled() ? back_->activate() : back_->deactivate();
  pages_.cancelEnabled() ? cancel_->activate() : cancel_->deactivate();
  layoutTabs();
  updateDestinationControls();
}

void Tstubform::updateDestinationControls() {
  if (specifyfolder_->value() != 0) {
    destinationpath_->activate();
    browse_->activate();
  } else {
    destinationpath_->deactivate();
    browse_->deactivate();
  }
}

RestoreChoices Tstubform::choices() const {
  RestoreChoices chosen;
  chosen.detectFolder = specifyfolder_->value() == 0;
  if (chosen.detectFolder) return chosen;
  // A Windows path as typed; a host path ("/media/usb") is named the way
  // the computer names it. Text that names neither is taken as it is.
  const std::string typed = destinationpath_->value();
  std::string why;
  if (!destinationFromText(typed, chosen.destinationPath, why)) {
    chosen.destinationPath = utf8ToWide(typed);
  }
  return chosen;
}

std::vector<RestoreListEntry> Tstubform::tickedList() const {
  std::vector<RestoreListEntry> ticked = list_;
  for (size_t i = 0; i < ticked.size(); ++i) {
    ticked[i].ticked = programslist_->model().node(listNodes_[i]).tick == Tick::On;
  }
  return ticked;
}

void Tstubform::fillReadyPlan() {
  plan_->clear();
  for (const std::u16string& line : planSummary(planRestore(reader_, tickedList(), choices()))) {
    plan_->add(wideToUtf8(line).c_str());
  }
}

void Tstubform::runRestoreNow() {
  const RunOutcome outcome = runRestore(reader_, tickedList(), choices(), *this);
  restoredAll_ = outcome.restored;
  progresslabel_->hide();
  progressbar_->hide();
  // The outcome's text below the headline, scrollable when long, then one
  // line per program.
  int top = infolabel_->y();
  if (!outcome.text.empty()) {
    infolabel_->hide();
    resultBuffer_.text(wideToUtf8(outcome.text).c_str());
    resulttext_->show();
    top += resulttext_->h() + 8;
  }
  for (const std::u16string& line : outcomeSummary(outcome)) {
    outcome_->add(wideToUtf8(line).c_str());
  }
  outcome_->resize(kLeft, top, kInner, label18_->y() - 8 - top);
  if (outcome_->size() > 0) outcome_->show();
  label18_->show();
  pages_.finishRun();
  pagesChange();
}

// ---------------------------------------------------------------- the run's view

void Tstubform::setTitle(const std::u16string& text) {
  setLabel(progresstitle_, text);
  window_.redraw();
}

void Tstubform::setProgressText(const std::u16string& text) {
  setLabel(progresslabel_, text);
  progresslabel_->redraw_label();
  window_.redraw();
}

void Tstubform::setProgressBar(int percent) { progressbar_->value(static_cast<float>(percent)); }

void Tstubform::setInfoText(const std::u16string& text) {
  setLabel(infolabel_, text);
  window_.redraw();
}

int Tstubform::textWidth(std::u16string_view text) {
  fl_font(progresslabel_->labelfont(), progresslabel_->labelsize());
  return static_cast<int>(fl_width(wideToUtf8(text).c_str()));
}

void Tstubform::pump() { Fl::check(); }

}  // namespace zq
