// Tmainform: the long work. The search and the backup run are posted to the
// event loop when their page is entered; they pump it themselves (through
// the progress view) and stop when `cancelled` is set by a confirmed Cancel.
#include <FL/Fl.H>
#include <FL/fl_draw.H>

#include "archive/entry_writer.h"
#include "core/dialogs.h"
#include "core/event_loop.h"
#include "core/text.h"
#include "selection/disk_search.h"
#include "selection/file_types.h"
#include "selection/tree_zvb.h"
#include "wizard/disc_destination.h"
#include "wizard/form_look.h"
#include "wizard/mainform.h"

namespace zq {

// ---------------------------------------------------------------- progress view

void Tmainform::setTitle(const std::u16string& text) { progresstitle->text(wideToUtf8(text)); }

void Tmainform::setProgressText(const std::u16string& text) {
  (active_ == Page::Search ? searchfolder : progresslabel)->text(wideToUtf8(text));
}

void Tmainform::setProgressBar(int percent) {
  progressbar->value(static_cast<float>(percent));
}

void Tmainform::setInfoText(const std::u16string& text) { infolabel->text(wideToUtf8(text)); }

int Tmainform::textWidth(std::u16string_view text) {
  fl_font(progresslabel->labelfont(), progresslabel->labelsize());
  return static_cast<int>(fl_width(wideToUtf8(text).c_str()));
}

void Tmainform::pump() { processMessages(); }

// ---------------------------------------------------------------- search

void Tmainform::startSearch() {
  busy_ = true;
  tree_.clear();
  tabs[pageIndex(Page::Search)]->copy_label("Searching...");
  for (Fl_Widget* w : {static_cast<Fl_Widget*>(searchlabel), static_cast<Fl_Widget*>(searchfolder),
                       static_cast<Fl_Widget*>(fewminutes)}) {
    w->show();
  }
  Label17->hide();
  treeview->hide();
  const std::u16string patterns = searchPatternList(settings_.selection, settings_.checkedTypes);
  DiskSearch search(tree_, patterns, *this, kProgressLineWidth);
  bool failed = false;
  if (automatedRun_) {
    std::string why;
    failed = !loadResultTree(resultTreeFilePath(), tree_, why) || !search.searchSavedTree();
  } else {
    search.searchFixedDrives();
  }
  busy_ = false;
  searchtitle->copy_label(edition_ == Edition::Backup ? "Select the files you want to backup..."
                                                      : "Select the files you want to transfer...");
  if (failed && !cancelled_) {
    errorBox(this, kAutomatedSearchFailedText);
    cancelled_ = true;
  }
  if (!cancelled_ && tree_.empty()) {
    errorBox(this, kNothingFoundText);
    cancelled_ = true;
  }
  if (cancelled_) {
    closeForm();
    return;
  }
  if (!automatedRun_ && specifyfiles->value()) {
    tabs[pageIndex(Page::Search)]->copy_label("Select Files...");
    treeview->showTree(tree_);
    treeview->show();
    Label17->show();
    for (Fl_Widget* w : {static_cast<Fl_Widget*>(searchlabel),
                         static_cast<Fl_Widget*>(searchfolder),
                         static_cast<Fl_Widget*>(fewminutes)}) {
      w->hide();
    }
    back->label("Restart");
    back->activate();
    next->activate();
    redraw();
    return;
  }
  setActivePage(Page::Backup);
}

// ---------------------------------------------------------------- backup run

void Tmainform::startBackup() {
  busy_ = true;
  help->deactivate();
  traybutton->show();
  cancel->activate();
  loglabel->hide();
  Label18->hide();
  setProgressBar(0);
  RunHooks hooks;
  hooks.automatedRun = automatedRun_;
  hooks.saveSettings = [this] { saveSettings(); };
  hooks.updateSchedule = [this](RunLog& log) { updateSchedule(log); };
  // The writer and speed as the disc page shows them now.
  storeBurner();
  if (burner_ && !settings_.burnDevice.empty()) {
    DiscChoice choice;
    choice.device = wideToUtf8(settings_.burnDevice);
    choice.speedFactor = speedFactorAt(speed->value());
    choice.eraseDisc = settings_.eraseDisc;
    choice.eject = settings_.eject;
    hooks.burnArchive = discBurnStep(*burner_, choice, setup_.programFolder);
  }
  lastRun_ = runPrepared(setup_, settings_, prepared_, tree_, hooks, *this);
  busy_ = false;
  endOfRun();
}

void Tmainform::endOfRun() {
  back->label("Restart");
  back->activate();
  next->label("Finish");
  next->activate();
  finished_ = true;
  cancel->deactivate();
  help->activate();
  traybutton->hide();
  if (lastRun_.ran) loglabel->show();
  Label18->show();
  restoreFromTray();
  redraw();
  if (automatedRun_ && settings_.autoClose) closeForm();
}

// The scheduled task follows the schedule check box after an interactive run.
void Tmainform::updateSchedule(RunLog& log) {
  updateScheduledTask(setup_.schedule, settings_, log);
}

// ---------------------------------------------------------------- tray and folders

void Tmainform::traybuttonClick() {
  if (inTray_) return;
  // Without a notification area the window is minimised; the run goes on.
  tray_.onRestored([this] { inTray_ = false; });
  tray_.hideToTray(this, wideToUtf8(editionTexts(edition_).title));
  inTray_ = tray_.state() != TrayIcon::State::Normal;
}

void Tmainform::restoreFromTray() {
  if (!inTray_) return;
  inTray_ = false;
  tray_.restore();
}

Tdir& Tmainform::folderPicker() {
  if (!folderPicker_) folderPicker_ = std::make_unique<Tdir>();
  return *folderPicker_;
}

void Tmainform::browseClick() {
  std::u16string text = utf8ToWide(transferfilepath->value());
  if (!browseForFolder(folderPicker(), this, text)) return;
  transferfilepath->value(wideToUtf8(text).c_str());
  refreshControls();
}

}  // namespace zq
