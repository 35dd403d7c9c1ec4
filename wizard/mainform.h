// Tmainform: the backup wizard's window. A column of page tabs on the left,
// one page at a time on the right, Help / Back / Next / Cancel below.
//
// The form holds its widgets and moves between pages; the rules (edition
// texts, page order, tabs, the ready page's checks) come from wizard_flow,
// the choices go to and from Settings, and the long work (search, backup
// run) runs as calls posted to the event loop, which pump it and watch
// `cancelled`. The form is the run's progress view.
#pragma once

#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Check_Button.H>
#include <FL/Fl_Choice.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Group.H>
#include <FL/Fl_Input.H>
#include <FL/Fl_Progress.H>
#include <FL/Fl_Radio_Round_Button.H>
#include <FL/Fl_Secret_Input.H>

#include <array>
#include <functional>
#include <memory>
#include <string>

#include "core/progress_view.h"
#include "delivery/burner.h"
#include "delivery/disc_lists.h"
#include "selection/result_tree.h"
#include "ui/folder_picker.h"
#include "ui/text_box.h"
#include "ui/tray_icon.h"
#include "ui/wrapped_link.h"
#include "wizard/auto_run.h"
#include "wizard/program_areas.h"
#include "wizard/settings.h"
#include "wizard/wizard_flow.h"

namespace zq {

class Tmainform : public Fl_Double_Window, public ProgressView {
 public:
  // `setup`: the edition, the restore program and the program's folder.
  // `automatedStart`: the program was started with "-auto".
  Tmainform(const AutoRunSetup& setup, bool automatedStart);
  ~Tmainform() override;

  // The form's first activation (the program calls it once the window is
  // shown): starts the unattended run when the program was started so.
  void formActivate();

  // --- operations other parts use
  void applyEditionTexts();
  void refreshControls();
  void loadSettings();
  void saveSettings();
  void restoreFromTray();
  // Fills the burner and speed lists (the disc page's drive and speed).
  void fillBurnerLists();
  // Fills the day list for the chosen schedule kind.
  void fillWhenList();

  // --- state the flow and tests read
  Page activePage() const { return active_; }
  void setActivePage(Page page);
  bool isCancelled() const { return cancelled_; }
  bool busy() const { return busy_; }
  // The window is hidden to the notification area (or minimised).
  bool inTray() const { return inTray_; }
  const Settings& settings() const { return settings_; }
  const std::u16string& archiveFileName() const { return archiveFileName_; }
  const std::u16string& archivePath() const { return archivePath_; }
  const AutoRunOutcome& lastRun() const { return lastRun_; }
  // The folder picker of Browse (made when first asked for).
  Tdir& folderPicker();

  // --- ProgressView
  void setTitle(const std::u16string& text) override;
  void setProgressText(const std::u16string& text) override;
  void setProgressBar(int percent) override;
  void setInfoText(const std::u16string& text) override;
  int textWidth(std::u16string_view text) override;
  void pump() override;
  bool cancelled() override { return cancelled_; }

  int handle(int event) override;

  // --- the widgets (members, so tests and other areas can reach them)
  std::array<Fl_Button*, kPageCount> tabs{};
  std::array<Fl_Group*, kPageCount> pages{};
  Fl_Box* zarvobackuplogo = nullptr;
  Fl_Box* quillotransferlogo = nullptr;
  Fl_Button* help = nullptr;
  Fl_Button* traybutton = nullptr;
  Fl_Button* back = nullptr;
  Fl_Button* next = nullptr;
  Fl_Button* cancel = nullptr;
  // welcome page
  TextBox* welcometitle = nullptr;
  TextBox* welcomeinfo = nullptr;
  TextBox* Label3 = nullptr;
  Fl_Box* Image1 = nullptr;
  // program page
  TextBox* Label2 = nullptr;
  ProgramsArea* programsArea = nullptr;
  ManualArea* manualArea = nullptr;
  TextBox* Label1 = nullptr;
  // destination page
  TextBox* destinationtitle = nullptr;
  Fl_Radio_Round_Button* driveradio = nullptr;
  Fl_Radio_Round_Button* discradio = nullptr;
  Fl_Radio_Round_Button* ftpradio = nullptr;
  TextBox* Label4 = nullptr;
  Fl_Group* destinationbox = nullptr;
  TextBox* transferfilepathlabel = nullptr;
  Fl_Input* transferfilepath = nullptr;
  Fl_Button* browse = nullptr;
  TextBox* drivelabel = nullptr;
  Fl_Choice* drive = nullptr;
  TextBox* speedlabel = nullptr;
  Fl_Choice* speed = nullptr;
  Fl_Check_Button* erasedisc = nullptr;
  Fl_Check_Button* eject = nullptr;
  Fl_Group* ftpdestinationbox = nullptr;
  Fl_Input* ftpserver = nullptr;
  Fl_Input* port = nullptr;
  Fl_Input* username = nullptr;
  Fl_Secret_Input* password = nullptr;
  Fl_Input* serverpath = nullptr;
  Fl_Check_Button* pasv = nullptr;
  TextBox* backupfilenamelabel = nullptr;
  Fl_Input* backupfilename = nullptr;
  Fl_Check_Button* datestamp = nullptr;
  TextBox* Label5 = nullptr;
  // options page
  TextBox* optionstitle = nullptr;
  Fl_Check_Button* schedulecheck = nullptr;
  TextBox* schedulelabel = nullptr;
  Fl_Choice* schedule = nullptr;
  TextBox* whenlabel = nullptr;
  Fl_Choice* when = nullptr;
  TextBox* atlabel = nullptr;
  Fl_Choice* hour = nullptr;
  TextBox* Label11 = nullptr;
  Fl_Choice* minute = nullptr;
  Fl_Choice* ampm = nullptr;
  Fl_Check_Button* shadowcopy = nullptr;
  TextBox* vssinfo = nullptr;
  Fl_Check_Button* encrypt = nullptr;
  TextBox* passphraselabel = nullptr;
  Fl_Secret_Input* passphrase = nullptr;
  TextBox* confirmlabel = nullptr;
  Fl_Secret_Input* confirmpassphrase = nullptr;
  TextBox* securityinfo = nullptr;
  Fl_Check_Button* autoclose = nullptr;
  TextBox* Label10 = nullptr;
  // ready page
  TextBox* almostreadytitle = nullptr;
  TextBox* closeprogramslabel = nullptr;
  TextBox* presearchlabel = nullptr;
  Fl_Radio_Round_Button* backupallfiles = nullptr;
  Fl_Radio_Round_Button* specifyfiles = nullptr;
  TextBox* schedulenote = nullptr;
  TextBox* Label14 = nullptr;
  // search page
  TextBox* searchtitle = nullptr;
  TextBox* fewminutes = nullptr;
  TextBox* searchlabel = nullptr;
  TextBox* searchfolder = nullptr;
  SearchResultArea* treeview = nullptr;
  TextBox* Label17 = nullptr;
  // progress page
  TextBox* progresstitle = nullptr;
  TextBox* infolabel = nullptr;
  TextBox* progresslabel = nullptr;
  Fl_Progress* progressbar = nullptr;
  WrappedLink* loglabel = nullptr;
  TextBox* Label18 = nullptr;

 private:
  // Building (mainform_pages.cpp).
  void buildFrame();
  void buildWelcomePage();
  void buildProgramsPage();
  void buildDestinationPage();
  void buildOptionsPage();
  void buildReadyPage();
  void buildSearchPage();
  void buildBackupPage();
  Fl_Group* beginPage(Page page);

  // The flow (mainform.cpp).
  void pagesChange();
  void nextClick();
  void backClick();
  void cancelClick();
  void helpClick();
  void browseClick();
  void traybuttonClick();
  void loglabelClick();
  void scheduleChange();
  void showTabs(Phase phase);
  void highlightTab();
  void prepareArchive();
  void endOfRun();
  void closeForm();
  // Posts a search or run to the event loop (the form's private message).
  void post(void (Tmainform::*work)());

  // The long work (mainform_run.cpp), started by posted calls.
  void startSearch();
  void startBackup();
  void updateSchedule(RunLog& log);

  // Settings and controls (mainform_settings.cpp).
  void controlsFromSettings();
  void settingsFromControls();
  // The disc page's writer and speed choice to and from the settings.
  void selectBurner();
  void storeBurner();

  static void onTab(Fl_Widget* w, void* form);
  static void onNext(Fl_Widget*, void* form);
  static void onBack(Fl_Widget*, void* form);
  static void onCancel(Fl_Widget*, void* form);
  static void onHelp(Fl_Widget*, void* form);
  static void onBrowse(Fl_Widget*, void* form);
  static void onTray(Fl_Widget*, void* form);
  static void onLog(Fl_Widget*, void* form);
  static void onRefresh(Fl_Widget*, void* form);
  static void onSchedule(Fl_Widget*, void* form);
  static void onClose(Fl_Widget*, void* form);

  std::unique_ptr<Tdir> folderPicker_;  // made at the first Browse
  TrayIcon tray_;
  AutoRunSetup setup_;
  Edition edition_;
  // The CD/DVD burner and what its lists hold (full device names).
  std::unique_ptr<DiscBurner> burner_;
  BurnerLists burnerLists_;
  bool automatedStart_;  // "-auto" on the command line
  bool activatedBefore_ = false;
  Settings settings_;
  ResultTree tree_;
  Page active_ = Page::Welcome;
  Phase phase_ = Phase::Editing;
  bool finished_ = false;  // the run has ended: Next reads "Finish"
  bool searchNeeded_ = false;
  PreparedArchive prepared_;
  std::u16string archiveFileName_;
  std::u16string archivePath_;
  bool cancelled_ = false;
  bool automatedRun_ = false;
  bool busy_ = false;  // a search or run is in progress
  bool workPending_ = false;  // a search or run is posted
  bool inTray_ = false;
  int boxFrameHeight_ = 0;
  AutoRunOutcome lastRun_;
};

}  // namespace zq
