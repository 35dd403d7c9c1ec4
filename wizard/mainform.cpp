// Tmainform: creation, moving between pages and the buttons.
#include "wizard/mainform.h"

#include <FL/Fl.H>
#include <FL/fl_draw.H>

#include "core/dialogs.h"
#include "core/event_loop.h"
#include "core/paths.h"
#include "core/system_helpers.h"
#include "core/text.h"
#include "selection/file_types.h"
#include "wizard/form_look.h"

namespace zq {
namespace {

constexpr int kClientW = 626, kClientH = 447;
constexpr int kTabH = 44;
// The help viewer's "display a topic" command.
constexpr uint32_t kHelpDisplayTopic = 3;

Tmainform& form(void* data) { return *static_cast<Tmainform*>(data); }

}  // namespace

Tmainform::Tmainform(const AutoRunSetup& setup, bool automatedStart)
    : Fl_Double_Window(kClientW, kClientH),
      setup_(setup),
      edition_(setup.edition),
      automatedStart_(automatedStart) {
  const EditionTexts& texts = editionTexts(edition_);
  copy_label(wideToUtf8(texts.formCaption).c_str());
  buildFrame();
  buildWelcomePage();
  buildProgramsPage();
  buildDestinationPage();
  buildOptionsPage();
  buildReadyPage();
  buildSearchPage();
  buildBackupPage();
  end();
  callback(onClose, this);
  position((Fl::w() - w()) / 2, (Fl::h() - h()) / 2);

  settings_.checkedTypes = initialFileTypeChecks();
  cancelled_ = false;
  pages[pageIndex(Page::Welcome)]->show();
  highlightTab();
  fillBurnerLists();
  if (!texts.offersDateStamp) {
    datestamp->hide();
    datestamp->value(0);
  }
  loadSettings();
  applyEditionTexts();
  showTabs(Phase::Editing);
  refreshControls();
}

Tmainform::~Tmainform() = default;

// ---------------------------------------------------------------- texts and tabs

void Tmainform::applyEditionTexts() {
  const EditionTexts& texts = editionTexts(edition_);
  searchtitle->copy_label("Searching your computer for files...");
  (edition_ == Edition::Backup ? quillotransferlogo : zarvobackuplogo)->hide();
  (edition_ == Edition::Backup ? zarvobackuplogo : quillotransferlogo)->show();
  auto set = [](Fl_Widget* widget, std::u16string_view text) {
    widget->copy_label(wideToUtf8(text).c_str());
  };
  set(welcometitle, texts.welcomeTitle);
  set(welcomeinfo, texts.welcomeInfo);
  set(destinationtitle, texts.destinationTitle);
  set(driveradio, texts.driveRadio);
  set(discradio, texts.discRadio);
  set(ftpradio, texts.ftpRadio);
  set(backupfilenamelabel, texts.backupFileNameLabel);
  set(almostreadytitle, texts.almostReadyTitle);
  set(closeprogramslabel, texts.closeProgramsLabel);
  set(presearchlabel, texts.preSearchLabel);
  set(backupallfiles, texts.backupAllFiles);
  set(specifyfiles, texts.specifyFiles);
  set(Label14, texts.readyFoot);
  set(progresstitle, texts.progressTitle);
  for (int i = 0; i < kPageCount; ++i) set(tabs[i], pageCaption(static_cast<Page>(i), edition_));
  next->activate();
  redraw();
}

void Tmainform::showTabs(Phase phase) {
  phase_ = phase;
  const auto states = tabStates(phase, edition_);
  int y = pages[0]->y() + 6;
  for (int i = 0; i < kPageCount; ++i) {
    Fl_Button* tab = tabs[i];
    if (!states[i].visible) {
      tab->hide();
      continue;
    }
    tab->resize(tab->x(), y, tab->w(), kTabH);
    y += kTabH + 2;
    tab->show();
    if (states[i].enabled) tab->activate(); else tab->deactivate();
  }
  redraw();
}

void Tmainform::setActivePage(Page page) {
  pages[pageIndex(active_)]->hide();
  active_ = page;
  pages[pageIndex(page)]->show();
  highlightTab();
  redraw();
  pagesChange();
}

void Tmainform::highlightTab() {
  for (int i = 0; i < kPageCount; ++i) {
    const bool on = i == pageIndex(active_);
    tabs[i]->color(on ? kPageColour : kColumnColour);
    tabs[i]->labelfont(on ? FL_HELVETICA_BOLD : FL_HELVETICA);
    tabs[i]->labelcolor(on ? kAccentColour : FL_FOREGROUND_COLOR);
  }
}

// ---------------------------------------------------------------- refreshControls

void Tmainform::refreshControls() {
  // Program page.
  programsArea->refresh();

  // Destination page: the frame shows what the chosen destination needs.
  auto fitBox = [&](Fl_Widget* last) {
    const int bottom = last->y() + last->h() - destinationbox->y();
    destinationbox->size(destinationbox->w(), bottom + boxFrameHeight_ + 8);
  };
  Fl_Widget* discControls[] = {drive, speedlabel, speed, erasedisc, eject};
  if (driveradio->value()) {
    destinationbox->show();
    ftpdestinationbox->hide();
    drivelabel->hide();
    for (Fl_Widget* w : discControls) w->hide();
    transferfilepath->show();
    transferfilepathlabel->copy_label("Destination Drive/Folder:");
    transferfilepathlabel->show();
    browse->show();
    fitBox(transferfilepath);
  } else if (discradio->value()) {
    destinationbox->show();
    ftpdestinationbox->hide();
    browse->hide();
    transferfilepathlabel->hide();
    transferfilepath->hide();
    drivelabel->show();
    if (drive->size() > 1) {  // entries besides the end mark
      drivelabel->copy_label("CD/DVD Drive:");
      drivelabel->size(110, drivelabel->h());
      for (Fl_Widget* w : discControls) w->show();
      fitBox(eject);
    } else {
      drivelabel->copy_label("There are no CD/DVD burners available on this computer.");
      drivelabel->size(destinationbox->w() - 24, drivelabel->h());
      for (Fl_Widget* w : discControls) w->hide();
      fitBox(drivelabel);
    }
  } else {
    destinationbox->hide();
    ftpdestinationbox->show();
  }

  // Schedule group.
  Fl_Widget* scheduleControls[] = {schedule, schedulelabel, atlabel, when, whenlabel,
                                   hour, Label11, minute, ampm};
  if (schedulecheck->value()) {
    schedule->activate();
    schedulelabel->activate();
    atlabel->activate();
    if (schedule->value() < 0) {
      schedule->value(2);
      fillWhenList();
    }
    for (Fl_Widget* w : {static_cast<Fl_Widget*>(when), static_cast<Fl_Widget*>(whenlabel)}) {
      if (schedule->value() != 0) w->activate(); else w->deactivate();
    }
    for (Fl_Widget* w : {static_cast<Fl_Widget*>(hour), static_cast<Fl_Widget*>(Label11),
                         static_cast<Fl_Widget*>(minute), static_cast<Fl_Widget*>(ampm)}) {
      w->activate();
    }
  } else {
    for (Fl_Widget* w : scheduleControls) w->deactivate();
  }

  // Encryption group.
  Fl_Widget* securityControls[] = {passphraselabel, passphrase, confirmlabel, confirmpassphrase,
                                   securityinfo};
  for (Fl_Widget* w : securityControls) {
    if (encrypt->value()) w->activate(); else w->deactivate();
  }
  redraw();
}

void Tmainform::scheduleChange() {
  fillWhenList();
  refreshControls();
}

// ---------------------------------------------------------------- page flow

void Tmainform::pagesChange() {
  back->activate();
  next->activate();
  next->label("&Next >");
  const EditionTexts& texts = editionTexts(edition_);
  switch (active_) {
    case Page::Welcome:
      back->deactivate();
      break;
    case Page::Programs:
      settingsFromControls();
      if (selectionCount(settings_.selection) == 0 && settings_.manualSelection.items().empty()) {
        programsArea->chooseProgramsDialog();
      }
      break;
    case Page::Ready: {
      next->copy_label(wideToUtf8(texts.readyNextCaption).c_str());
      settingsFromControls();
      searchNeeded_ = selectsFileTypeGroup(settings_.selection);
      for (Fl_Widget* w : {static_cast<Fl_Widget*>(presearchlabel),
                           static_cast<Fl_Widget*>(backupallfiles),
                           static_cast<Fl_Widget*>(specifyfiles)}) {
        if (searchNeeded_) w->show(); else w->hide();
      }
      // The note says that this run is the one that registers a new schedule.
      if (!settings_.scheduledAtLoad && schedulecheck->value()) {
        schedulenote->show();
      } else {
        schedulenote->hide();
      }
      break;
    }
    case Page::Search:
      settingsFromControls();
      searchNeeded_ = selectsFileTypeGroup(settings_.selection);
      if (searchNeeded_) {
        next->deactivate();
        back->deactivate();
        showTabs(Phase::Searching);
        post(&Tmainform::startSearch);
      } else {
        setActivePage(Page::Backup);
      }
      break;
    case Page::Backup:
      next->deactivate();
      back->deactivate();
      showTabs(Phase::Running);
      setInfoText(u"");
      prepareArchive();
      post(&Tmainform::startBackup);
      break;
    default:
      break;
  }
  refreshControls();
}

void Tmainform::post(void (Tmainform::*work)()) {
  // One search or run at a time: a second request while one waits or runs
  // is dropped.
  if (busy_ || workPending_) return;
  workPending_ = true;
  currentEventLoop().post([this, work] {
    workPending_ = false;
    if (!busy_) (this->*work)();
  });
}

void Tmainform::prepareArchive() {
  settingsFromControls();
  prepared_ = zq::prepareArchive(settings_, setup_.clock ? setup_.clock() : localNow(),
                                 setup_.programFolder);
  // The ".exe" goes into the edit itself.
  backupfilename->value(wideToUtf8(settings_.backupFileName).c_str());
  archiveFileName_ = prepared_.archiveFileName;
  archivePath_ = prepared_.archivePath;
}

void Tmainform::nextClick() {
  if (finished_) {
    closeForm();
    return;
  }
  if (active_ == Page::Ready) {
    settingsFromControls();
    const std::string driveText = drive->text() ? drive->text() : "";
    if (auto problem = readyPageProblem(settings_, utf8ToWide(driveText), edition_)) {
      if (problem->focusPassphrase) {
        setActivePage(problem->page);
        passphrase->take_focus();
        warningBox(this, problem->text);
        passphrase->take_focus();  // back from the message box
      } else {
        warningBox(this, problem->text);
        setActivePage(problem->page);
      }
      return;
    }
  }
  setActivePage(nextPage(active_, edition_));
}

void Tmainform::backClick() {
  if (active_ == Page::Backup || active_ == Page::Search) {
    cancel->activate();
    showTabs(Phase::Editing);
    finished_ = false;
    setActivePage(Page::Welcome);
    back->label("< &Back");
    back->deactivate();
    next->label("&Next >");
    progressbar->show();
    progresslabel->show();
    treeview->hide();
    loglabel->hide();
    Label18->hide();
    for (Fl_Widget* w : {static_cast<Fl_Widget*>(searchlabel),
                         static_cast<Fl_Widget*>(searchfolder),
                         static_cast<Fl_Widget*>(fewminutes)}) {
      w->show();
    }
    Label17->hide();
    applyEditionTexts();
    return;
  }
  setActivePage(previousPage(active_, edition_));
}

void Tmainform::cancelClick() {
  if (!confirmBox(this, closeQuestion(edition_))) return;
  cancelled_ = true;
  closeForm();
}

void Tmainform::closeForm() {
  restoreFromTray();
  hide();
}

void Tmainform::helpClick() {
  const std::u16string file =
      addBackslash(setup_.programFolder) + std::u16string(editionTexts(edition_).helpFile);
  showHelp(this, file, kHelpDisplayTopic, 0);
}

void Tmainform::loglabelClick() {
  if (!lastRun_.result.logPath.empty()) runDocument(lastRun_.result.logPath);
}

void Tmainform::formActivate() {
  // Only the first activation may start an unattended run: the window is
  // activated again whenever the user comes back to it.
  if (activatedBefore_) return;
  activatedBefore_ = true;
  automatedRun_ = false;
  if (!automatedStart_) return;
  setInfoText(u"");
  prepareArchive();
  automatedRun_ = true;
  setActivePage(settings_.fileTypesAtLoad ? Page::Search : Page::Backup);
}

int Tmainform::handle(int event) {
  if (Fl_Double_Window::handle(event)) return 1;
  if (event != FL_SHORTCUT) return 0;
  // Escape asks like Cancel instead of closing the window at once; Enter
  // that no control took is Next, the window's default button.
  const int key = Fl::event_key();
  if (key == FL_Escape) {
    if (cancel->active()) cancelClick();
    return 1;
  }
  if ((key == FL_Enter || key == FL_KP_Enter) && next->active_r()) {
    nextClick();
    return 1;
  }
  return 0;
}

// ---------------------------------------------------------------- callbacks

void Tmainform::onTab(Fl_Widget* w, void* data) {
  Tmainform& f = form(data);
  for (int i = 0; i < kPageCount; ++i) {
    if (f.tabs[i] == w && static_cast<Page>(i) != f.active_) f.setActivePage(static_cast<Page>(i));
  }
}
void Tmainform::onNext(Fl_Widget*, void* data) { form(data).nextClick(); }
void Tmainform::onBack(Fl_Widget*, void* data) { form(data).backClick(); }
void Tmainform::onCancel(Fl_Widget*, void* data) { form(data).cancelClick(); }
void Tmainform::onHelp(Fl_Widget*, void* data) { form(data).helpClick(); }
void Tmainform::onBrowse(Fl_Widget*, void* data) { form(data).browseClick(); }
void Tmainform::onTray(Fl_Widget*, void* data) { form(data).traybuttonClick(); }
void Tmainform::onLog(Fl_Widget*, void* data) { form(data).loglabelClick(); }
void Tmainform::onRefresh(Fl_Widget*, void* data) { form(data).refreshControls(); }
void Tmainform::onSchedule(Fl_Widget*, void* data) { form(data).scheduleChange(); }
void Tmainform::onClose(Fl_Widget*, void* data) {
  // The window's close box: the work in progress stops and the program ends.
  Tmainform& f = form(data);
  f.cancelled_ = true;
  f.closeForm();
}

}  // namespace zq
