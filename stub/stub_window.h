// The restore wizard window: welcome, program and file selection (backup
// edition), destination, ready (with where each program's files will go) and
// the restoring page that the run writes to. The page flow is StubPages; the
// run is runRestore, which talks to this window as its ProgressView.
#pragma once

#include <FL/Fl_Box.H>
#include <FL/Fl_Browser.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Group.H>
#include <FL/Fl_Input.H>
#include <FL/Fl_Progress.H>
#include <FL/Fl_Round_Button.H>
#include <FL/Fl_Text_Buffer.H>
#include <FL/Fl_Text_Display.H>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "archive/archive_reader.h"
#include "core/progress_view.h"
#include "stub/restore_list.h"
#include "stub/restore_run.h"
#include "stub/wizard_pages.h"
#include "ui/check_tree.h"

namespace zq {

// Shows the folder picker at `folder` (a Windows path, may be empty); true
// with the chosen folder, false when the picker was cancelled.
using FolderPicker = std::function<bool(void* owner, std::u16string& folder)>;

class Tstubform : public ProgressView {
 public:
  // The reader is open, unlocked and has its records.
  Tstubform(ArchiveReader& reader, FolderPicker picker);
  ~Tstubform() override;

  void show();
  Fl_Double_Window& window() { return window_; }
  // What the program ends with: 0 when a run restored everything, 1 otherwise.
  int exitStatus() const { return restoredAll_ ? 0 : 1; }

  // --- ProgressView, written by the run on the restoring page
  void setTitle(const std::u16string& text) override;
  void setProgressText(const std::u16string& text) override;
  void setProgressBar(int percent) override;
  void setInfoText(const std::u16string& text) override;
  int textWidth(std::u16string_view text) override;
  void pump() override;
  bool cancelled() override { return cancelled_; }

 private:
  void buildTabs();
  void layoutTabs();
  void buildWelcome();
  void buildPrograms();
  void buildDestination();
  void buildReady();
  void buildRestoring();
  Fl_Group* beginPage(StubPage page);

  // Handlers.
  void nextClick();
  void backClick();
  void cancelClick();
  void closeBox();
  void browseClick();
  void tabClick(StubPage page);
  void pagesChange();
  void runRestoreNow();

  void updateDestinationControls();
  void fillReadyPlan();
  RestoreChoices choices() const;
  std::vector<RestoreListEntry> tickedList() const;

  ArchiveReader& reader_;
  FolderPicker picker_;
  std::u16string product_;
  std::vector<RestoreListEntry> list_;
  StubPages pages_;
  bool cancelled_ = false;
  bool restoredAll_ = false;
  StubPage shownPage_ = StubPage::Welcome;

  // Outlives the window, whose text display refers to it.
  Fl_Text_Buffer resultBuffer_;
  Fl_Double_Window window_;
  std::array<Fl_Button*, kStubPageCount> tabs_{};
  std::array<Fl_Group*, kStubPageCount> pageGroups_{};
  Fl_Box* logo_ = nullptr;
  Fl_Button* back_ = nullptr;
  Fl_Button* next_ = nullptr;
  Fl_Button* cancel_ = nullptr;
  // Welcome
  Fl_Box* welcometitle_ = nullptr;
  Fl_Box* welcomeinfo_ = nullptr;
  // Programs
  CheckTree* programslist_ = nullptr;
  std::vector<NodeId> listNodes_;  // the node of each list entry
  // Destination
  Fl_Round_Button* detectfolder_ = nullptr;
  Fl_Round_Button* specifyfolder_ = nullptr;
  Fl_Input* destinationpath_ = nullptr;
  Fl_Button* browse_ = nullptr;
  // Ready
  Fl_Browser* plan_ = nullptr;
  // Restoring
  Fl_Box* progresstitle_ = nullptr;
  Fl_Box* infolabel_ = nullptr;
  Fl_Box* progresslabel_ = nullptr;
  Fl_Progress* progressbar_ = nullptr;
  Fl_Browser* outcome_ = nullptr;
  // The outcome's text (instructions or the failure), which may be long.
  Fl_Text_Display* resulttext_ = nullptr;
  Fl_Box* label18_ = nullptr;
};

}  // namespace zq
