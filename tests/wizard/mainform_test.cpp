// The wizard window driven as a person drives it: real clicks and keys on a
// sample computer, the warnings of the ready page, Cancel answered both ways,
// Restart, the automated start, and archives that the restore program's
// reader opens. Every page of both editions is pictured for people to look at.
#include "wizard/mainform.h"

#include <FL/Fl.H>
#include <FL/Fl_Browser_.H>
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <fstream>
#include <iterator>

#include "core/dialogs.h"
#include "core/event_loop.h"
#include "core/text.h"
#include "selection/file_types.h"
#include "testing/ftp_test_server.h"
#include "testing/gui_driver.h"
#include "testing/run_program.h"
#include "tests/archive/backup_test_support.h"
#include "tests/delivery/disc_image.h"
#include "tests/wizard/check_tree_clicks.h"
#include "ui/fltk_dialogs.h"
#include "ui/fltk_event_loop.h"
#include "ui/folder_tree.h"
#include "wizard/build_edition.h"
#include "wizard/program_page.h"
#include "wizard/result_tree_view.h"

namespace zq {
namespace {

namespace fs = std::filesystem;
using testing::readArchive;
using testing::ReadBack;
using testing::readHost;

const LocalDateTime kToday{2024, 1, 31, 9, 15, 0};
const std::string kWizard = std::string(ZQ_PROGRAM_DIR) + "/zarvoquilloprime";

size_t row(std::string_view name) { return static_cast<size_t>(catalogueIndex(name)); }

// Removes a test's timer when the test leaves, however it leaves.
struct TimerGuard {
  Fl_Timeout_Handler handler;
  void* data;
  ~TimerGuard() { Fl::remove_timeout(handler, data); }
};

// A timer that pictures the search page while the search runs.
void pictureTheSearch(void* data) {
  auto* form = static_cast<Tmainform*>(data);
  if (form->busy() && form->activePage() == Page::Search) {
    gui::settle();
    gui::saveScreenshot(form, "wizard-transfer-6-searching");
  } else if (!form->busy()) {
    Fl::repeat_timeout(0.005, pictureTheSearch, data);
  }
}

// A timer that clicks "Minimize to System Tray" as soon as the run is in
// progress.
void clickTrayWhenRunning(void* data) {
  auto* form = static_cast<Tmainform*>(data);
  if (form->busy()) {
    gui::click(form->traybutton);
    EXPECT_TRUE(form->inTray());
  } else {
    Fl::repeat_timeout(0.01, clickTrayWhenRunning, data);
  }
}

// A timer that clicks Cancel as soon as the run is in progress.
void clickCancelWhenRunning(void* data) {
  auto* form = static_cast<Tmainform*>(data);
  if (form->busy()) {
    gui::settle();
    gui::saveScreenshot(form, "wizard-transfer-7-running");
    gui::click(form->cancel);
  } else {
    Fl::repeat_timeout(0.01, clickCancelWhenRunning, data);
  }
}

std::string editionName(Edition edition) {
  return edition == Edition::Backup ? "backup" : "transfer";
}

class MainformTest : public testing::SampleComputer {
 protected:
  void SetUp() override {
    ZQ_NEED_DISPLAY();
    SampleComputer::SetUp();
    if (HasFatalFailure()) return;
    // The desktop opener writes down what it was asked to open.
    opened_ = scratch_.sub("opened.txt");
    const std::string opener = scratch_.sub("opener.sh");
    std::ofstream(opener) << "#!/bin/sh\necho \"$1\" >> " << opened_ << "\n";
    fs::permissions(opener, fs::perms::owner_all);
    scope_.reset();
    std::string error;
    machine_ = PrefixMachine::open(prefix_, error,
                                   {.hostUser = "alice", .hostName = "pc", .opener = opener});
    ASSERT_TRUE(machine_) << error;
    scope_ = std::make_unique<ScopedMachine>(*machine_);
    usb_ = scratch_.sub("usb");
    fs::create_directories(usb_);
  }

  // The choices a person made at an earlier start: her documents.
  void saveDocumentsChoice(Edition edition, void (*change)(Settings&) = nullptr) {
    Settings s;
    s.backupFileName = defaultArchiveFileName(edition);
    s.selection[row("My Documents")] = true;
    if (change) change(s);
    ASSERT_TRUE(saveSettings(s, edition));
  }

  std::unique_ptr<Tmainform> openForm(Edition edition, bool automated = false) {
    AutoRunSetup setup;
    setup.edition = edition;
    setup.stubPath = stubPath_;
    setup.programFolder = machine_->windowsPath(ZQ_PROGRAM_DIR);
    setup.clock = [] { return kToday; };
    auto form = std::make_unique<Tmainform>(setup, automated);
    form->show();
    gui::settle();
    return form;
  }

  void walkTo(Tmainform& form, Page page) {
    for (int i = 0; i < kPageCount && form.activePage() != page; ++i) gui::click(form.next);
    ASSERT_EQ(form.activePage(), page);
  }

  bool runEnded(Tmainform& form) {
    return gui::waitUntil([&] { return !form.busy() && form.lastRun().title.size() > 0; },
                          std::chrono::seconds(60));
  }

  std::vector<std::string> openedFiles() {
    // The opener runs detached: wait until it has written a whole line.
    gui::waitUntil(
        [&] {
          std::ifstream in(opened_, std::ios::binary);
          const std::string text((std::istreambuf_iterator<char>(in)), {});
          return !text.empty() && text.back() == '\n';
        },
        std::chrono::seconds(20));
    std::vector<std::string> lines;
    std::ifstream in(opened_);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    fs::remove(opened_);
    return lines;
  }

  FltkEventLoop loop_;
  ScopedEventLoop loopScope_{loop_};
  FltkDialogs dialogs_{u"Quillo Transfer Prime"};
  ScopedDialogs dialogsScope_{dialogs_};
  std::string opened_;
  std::string usb_;
};

// A person walks every page, types the destination as a host path, and gets
// an archive the restore program's reader opens; in the backup edition with
// encryption switched on on the options page.
TEST_F(MainformTest, WalksThePagesToAnArchive) {
  for (Edition edition : {Edition::Transfer, Edition::Backup}) {
    SCOPED_TRACE(editionName(edition));
    const bool backup = edition == Edition::Backup;
    saveDocumentsChoice(edition);
    auto form = openForm(edition);
    const std::string shot = "wizard-" + editionName(edition) + "-";
    EXPECT_EQ(form->activePage(), Page::Welcome);
    EXPECT_FALSE(form->back->active());
    EXPECT_EQ(form->label(), std::string(backup ? "Zarvo Backup Prime" : "Quillo Transfer Prime 3.2"));
    gui::saveScreenshot(form.get(), shot + "1-welcome");

    gui::pressKey(FL_Enter);  // Next is the default button
    EXPECT_EQ(form->activePage(), Page::Programs);
    gui::saveScreenshot(form.get(), shot + "2-programs");

    gui::click(form->next);
    ASSERT_EQ(form->activePage(), Page::Destination);
    gui::replaceText(form->transferfilepath, usb_);
    gui::replaceText(form->backupfilename, "Home");
    if (backup) gui::click(form->datestamp);
    gui::saveScreenshot(form.get(), shot + "3-destination");
    gui::click(form->ftpradio);
    gui::saveScreenshot(form.get(), shot + "3-destination-ftp");
    gui::click(form->discradio);
    gui::saveScreenshot(form.get(), shot + "3-destination-disc");
    gui::click(form->driveradio);

    gui::click(form->next);
    if (backup) {
      ASSERT_EQ(form->activePage(), Page::Options);
      EXPECT_FALSE(form->passphrase->active());
      gui::click(form->encrypt);
      EXPECT_TRUE(form->passphrase->active());
      gui::click(form->schedulecheck);
      gui::replaceText(form->passphrase, "Kettle Black");
      gui::replaceText(form->confirmpassphrase, "Kettle Black");
      gui::saveScreenshot(form.get(), shot + "4-options");
      gui::click(form->schedulecheck);
      gui::click(form->next);
    }
    // The transfer edition steps over the options page both ways.
    ASSERT_EQ(form->activePage(), Page::Ready);
    if (!backup) {
      EXPECT_FALSE(form->tabs[pageIndex(Page::Options)]->visible());
      gui::click(form->back);
      EXPECT_EQ(form->activePage(), Page::Destination);
      gui::click(form->next);
      ASSERT_EQ(form->activePage(), Page::Ready);
    }
    EXPECT_STREQ(form->next->label(), backup ? "&Backup!" : "&Start!");
    EXPECT_FALSE(form->presearchlabel->visible());
    gui::saveScreenshot(form.get(), shot + "5-ready");

    gui::click(form->next);
    EXPECT_EQ(form->activePage(), Page::Backup);
    EXPECT_FALSE(form->back->active());
    EXPECT_FALSE(form->help->active() && form->busy());
    ASSERT_TRUE(runEnded(*form));
    ASSERT_TRUE(form->lastRun().succeeded()) << form->lastRun().problem;
    // ".exe" went into the edit itself; the date stamp into the name only.
    EXPECT_STREQ(form->backupfilename->value(), "Home.exe");
    const std::string name = backup ? "Home20240131.exe" : "Home.exe";
    EXPECT_EQ(form->archiveFileName(), utf8ToWide(name));
    EXPECT_STREQ(form->next->label(), "Finish");
    EXPECT_STREQ(form->back->label(), "Restart");
    EXPECT_FALSE(form->cancel->active());
    EXPECT_TRUE(form->loglabel->visible());
    gui::saveScreenshot(form.get(), shot + "7-finished");

    const ReadBack read = readArchive(usb_ + "/" + name, backup ? "KETTLE BLACK" : "");
    ASSERT_TRUE(read.ok) << read.why;
    EXPECT_EQ(read.trailer.programpresent[row("My Documents")], 1);
    EXPECT_EQ(read.trailer.encrypted != 0, backup);

    // The log link opens the run log with the desktop's opener.
    gui::click(form->loglabel);
    const auto opened = openedFiles();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_TRUE(opened[0].ends_with("/lastlog.html")) << opened[0];

    // Finish closes the window.
    gui::click(form->next);
    EXPECT_FALSE(form->shown());
  }
}

// Every saved choice reaches its control and comes back from it unchanged.
TEST_F(MainformTest, ControlsShowAndKeepTheSavedChoices) {
  for (Edition edition : {Edition::Transfer, Edition::Backup}) {
    SCOPED_TRACE(editionName(edition));
    Settings saved;
    saved.destination = DestinationKind::Ftp;
    saved.dateStamp = true;
    saved.destinationPath = u"D:\\Saves";
    saved.backupFileName = u"Mine.exe";
    saved.eraseDisc = saved.eject = true;
    saved.ftpServer = u"ftp.example.org";
    saved.ftpPort = u"2121";
    saved.ftpUserName = u"alice";
    saved.ftpPassword = u"secret";
    saved.ftpDirectory = u"/backups";
    saved.ftpPassive = false;
    saved.shadowCopy = saved.autoClose = true;
    saved.scheduleBackup = true;
    saved.schedule = 1, saved.when = 3, saved.hour = 7, saved.minute = 6, saved.ampm = 1;
    saved.encrypt = true;
    saved.passphrase = u"Kettle Black";
    saved.selection[row("My Documents")] = saved.selection[row("Firefox")] = true;
    saved.specifyFiles = true;
    ASSERT_TRUE(saveSettings(saved, edition));
    Settings loaded;
    loaded.checkedTypes = initialFileTypeChecks();
    loadSettings(loaded, edition);

    auto form = openForm(edition);
    EXPECT_TRUE(form->ftpradio->value());
    EXPECT_TRUE(form->ftpdestinationbox->visible());
    EXPECT_STREQ(form->when->text(), "Wednesday");
    EXPECT_STREQ(form->hour->text(), "7");
    EXPECT_STREQ(form->minute->text(), "30");
    EXPECT_STREQ(form->ampm->text(), "PM");
    EXPECT_STREQ(form->confirmpassphrase->value(), "Kettle Black");
    EXPECT_TRUE(form->datestamp->value());  // checked even where it is hidden
    EXPECT_EQ(form->datestamp->visible() != 0, edition == Edition::Backup);
    form->saveSettings();
    Settings again;
    again.checkedTypes = initialFileTypeChecks();
    loadSettings(again, edition);
    EXPECT_TRUE(again == loaded);
    EXPECT_EQ(again.when, 3);
    EXPECT_EQ(again.ftpPort, u"2121");
  }
}

// The FTP destination typed on its page: the archive goes to a real server
// on loopback, under the archive's name in the remote folder.
TEST_F(MainformTest, SendsTheArchiveToAnFtpServer) {
  const std::string root = scratch_.sub("ftp");
  fs::create_directories(root + "/backups");
  FtpServerOptions options;
  options.root = root;
  FtpTestServer server(options);
  ASSERT_TRUE(server.ready());
  saveDocumentsChoice(Edition::Transfer);
  auto form = openForm(Edition::Transfer);
  walkTo(*form, Page::Destination);
  gui::click(form->ftpradio);
  gui::replaceText(form->ftpserver, "127.0.0.1");
  gui::replaceText(form->port, std::to_string(server.port()));
  gui::replaceText(form->username, "alice");
  gui::replaceText(form->password, "secret");
  gui::replaceText(form->serverpath, "/backups");
  gui::replaceText(form->backupfilename, "Sent");
  walkTo(*form, Page::Ready);
  gui::click(form->next);
  ASSERT_TRUE(runEnded(*form));
  ASSERT_TRUE(form->lastRun().succeeded()) << wideToUtf8(form->lastRun().info);
  const ReadBack read = readArchive(root + "/backups/Sent.exe");
  ASSERT_TRUE(read.ok) << read.why;
  EXPECT_EQ(read.trailer.programpresent[row("My Documents")], 1);
}

TEST_F(MainformTest, ReadyPageWarnsAndShowsThePageToMend) {
  struct Case {
    const char* what;
    Edition edition;
    void (*change)(Settings&);  // the saved choices
    bool onOptions;             // the person acts on the options page, else on the destination page
    void (*act)(Tmainform&);
    std::string warning;
    Page page;
  };
  const Case cases[] = {
      {"passphrases differ", Edition::Backup, nullptr, true,
       [](Tmainform& f) {
         gui::click(f.encrypt);
         gui::replaceText(f.passphrase, "kettle");
         gui::replaceText(f.confirmpassphrase, "kettel");
       },
       "Your passphrases do not match!", Page::Options},
      {"passphrase too short", Edition::Backup, nullptr, true,
       [](Tmainform& f) {
         gui::click(f.encrypt);
         gui::replaceText(f.passphrase, "abcd");
         gui::replaceText(f.confirmpassphrase, "abcd");
       },
       "Your passphrase must be at least 5 characters long!", Page::Options},
      {"nothing chosen", Edition::Transfer,
       [](Settings& s) { s.selection = {}; }, false, nullptr,
       "You haven't chosen any programs or files to transfer!", Page::Programs},
      {"no folder", Edition::Transfer, nullptr, false,
       [](Tmainform& f) { gui::replaceText(f.transferfilepath, ""); },
       "You haven't chosen a destination path!", Page::Destination},
      {"no burner", Edition::Backup, nullptr, false, [](Tmainform& f) { gui::click(f.discradio); },
       "You haven't chosen a CD/DVD burner!", Page::Destination},
      {"no server", Edition::Transfer, nullptr, false, [](Tmainform& f) { gui::click(f.ftpradio); },
       "You haven't specified a FTP server!", Page::Destination},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // With nothing chosen the program page offers the selection dialog.
    gui::DialogAnswer choose("Select Programs", "Cancel");
    saveDocumentsChoice(c.edition, [](Settings& s) { s.destinationPath = u"C:\\Backups"; });
    if (c.change) {
      Settings s;
      s.backupFileName = defaultArchiveFileName(c.edition);
      s.destinationPath = u"C:\\Backups";
      c.change(s);
      ASSERT_TRUE(saveSettings(s, c.edition));
    }
    auto form = openForm(c.edition);
    gui::click(form->next);
    gui::click(form->next);
    ASSERT_EQ(form->activePage(), Page::Destination);
    if (c.onOptions) gui::click(form->next);
    if (c.act) c.act(*form);
    walkTo(*form, Page::Ready);
    const std::string shot = std::string("wizard-warning-") + (c.onOptions ? "options" : "pages");
    gui::DialogAnswer warning("Warning", "OK",
                              [&](Fl_Window* box) { gui::saveScreenshot(box, shot); });
    gui::click(form->next);
    EXPECT_EQ(warning.count(), 1);
    EXPECT_NE(std::find(warning.texts().begin(), warning.texts().end(), c.warning),
              warning.texts().end());
    EXPECT_EQ(form->activePage(), c.page);
    if (c.page == Page::Options) {
      EXPECT_EQ(Fl::focus(), form->passphrase);
    }
    if (std::string(c.what) == "passphrase too short") {
      gui::saveScreenshot(form.get(), "wizard-backup-4-options-encrypted");
    }
    form->hide();
  }
}

TEST_F(MainformTest, CancelAsksFirstAndStopsARun) {
  saveDocumentsChoice(Edition::Transfer, [](Settings& s) { s.destinationPath = u"C:\\Backups"; });
  auto form = openForm(Edition::Transfer);
  {
    gui::DialogAnswer no("Confirm", "No");
    gui::click(form->cancel);
    EXPECT_EQ(no.count(), 1);
    EXPECT_NE(std::find(no.texts().begin(), no.texts().end(),
                        "Are you sure you want to close Quillo Transfer Prime?"),
              no.texts().end());
    EXPECT_TRUE(form->shown());
    EXPECT_FALSE(form->isCancelled());
  }

  // A document big enough that the run is still writing when Cancel comes.
  put(u"C:\\users\\alice\\Documents\\Big.bin", std::string(24 << 20, 'x'));
  walkTo(*form, Page::Ready);
  gui::DialogAnswer yes("Confirm", "Yes");
  // Cancel is clicked from inside the run, which keeps the window handling
  // events while it writes.
  Fl::add_timeout(0.01, clickCancelWhenRunning, form.get());
  const TimerGuard guard{clickCancelWhenRunning, form.get()};
  gui::click(form->next);
  ASSERT_TRUE(runEnded(*form));
  EXPECT_EQ(yes.count(), 1);
  EXPECT_TRUE(form->isCancelled());
  EXPECT_TRUE(form->lastRun().result.cancelled);
  EXPECT_FALSE(form->shown());
  EXPECT_FALSE(fs::exists(host(u"C:\\Backups\\QuilloTransferArchive.exe")));
}

// The tray button hides the window while the run goes on (to the
// notification area, or minimised where there is none); the end of the run
// brings it back.
TEST_F(MainformTest, TrayButtonHidesTheWindowWhileTheRunGoesOn) {
  saveDocumentsChoice(Edition::Transfer, [](Settings& s) { s.destinationPath = u"C:\\Backups"; });
  put(u"C:\\users\\alice\\Documents\\Big.bin", std::string(8 << 20, 'x'));
  auto form = openForm(Edition::Transfer);
  walkTo(*form, Page::Ready);
  EXPECT_FALSE(form->traybutton->visible());
  Fl::add_timeout(0.01, clickTrayWhenRunning, form.get());
  const TimerGuard guard{clickTrayWhenRunning, form.get()};
  gui::click(form->next);
  ASSERT_TRUE(runEnded(*form));
  EXPECT_TRUE(form->lastRun().succeeded());
  EXPECT_FALSE(form->inTray());
  EXPECT_TRUE(form->shown());
  EXPECT_FALSE(form->traybutton->visible());
}

TEST_F(MainformTest, RestartKeepsTheChoices) {
  saveDocumentsChoice(Edition::Transfer, [](Settings& s) { s.destinationPath = u"C:\\Backups"; });
  auto form = openForm(Edition::Transfer);
  walkTo(*form, Page::Ready);
  gui::click(form->next);
  ASSERT_TRUE(runEnded(*form));
  ASSERT_TRUE(form->lastRun().succeeded());
  gui::click(form->back);  // Restart
  EXPECT_EQ(form->activePage(), Page::Welcome);
  EXPECT_FALSE(form->back->active());
  EXPECT_STREQ(form->next->label(), "&Next >");
  EXPECT_TRUE(form->cancel->active());
  EXPECT_TRUE(form->tabs[pageIndex(Page::Destination)]->visible());
  EXPECT_FALSE(form->tabs[pageIndex(Page::Options)]->visible());
  EXPECT_FALSE(form->tabs[pageIndex(Page::Backup)]->visible());
  EXPECT_STREQ(form->transferfilepath->value(), "C:\\Backups");
  EXPECT_EQ(form->settings().selection[row("My Documents")], true);
}

// The disc page offers the remembered image-file writer after the real
// drives, with the one speed a file has, and the run burns to it.
TEST_F(MainformTest, BurnsToTheRememberedImageWriter) {
  const std::string image = scratch_.sub("disc.iso");
  static std::string device;
  device = "stdio:" + image;
  saveDocumentsChoice(Edition::Transfer, [](Settings& s) {
    s.destination = DestinationKind::Disc;
    s.burnDevice = utf8ToWide(device);
    s.burnSpeed = 16;
  });
  auto form = openForm(Edition::Transfer);
  walkTo(*form, Page::Destination);
  EXPECT_TRUE(form->discradio->value());
  ASSERT_TRUE(form->drive->visible());
  EXPECT_STREQ(form->drive->text(form->drive->size() - 2), device.c_str());
  EXPECT_EQ(form->drive->value(), form->drive->size() - 2);
  EXPECT_STREQ(form->speed->text(), "1X");
  gui::saveScreenshot(form.get(), "wizard-transfer-3-destination-disc-image");
  walkTo(*form, Page::Ready);
  gui::click(form->next);
  ASSERT_TRUE(runEnded(*form));
  ASSERT_TRUE(form->lastRun().succeeded()) << form->lastRun().problem;
  EXPECT_EQ(form->lastRun().title, u"The transfer archive was burned successfully!");
  EXPECT_EQ(testing::jolietNames(image),
            (std::vector<std::string>{"QuilloTransferArchive.exe", "autorun.inf"}));
  Settings saved;
  loadSettings(saved, Edition::Transfer);
  EXPECT_EQ(saved.burnDevice, utf8ToWide(device));
  EXPECT_EQ(saved.burnSpeed, 1);
}

// Alice's computer with a Z: of its own (the search walks only her drives)
// and a Quicken file to find.
class MainformSearchTest : public MainformTest {
 protected:
  MainformSearchTest() {
    recipe_.drives = {{u'C', "drive_c", u""},
                      {u'D', "drive_d", u"hd"},
                      {u'E', "drive_e", u"cdrom"},
                      {u'Z', "drive_z", u""}};
    SampleData quicken;
    quicken.name = "quicken";
    quicken.files = {{u"C:\\Money\\home.qdf", "qdf data", 0}};
    recipe_.data.push_back(quicken);
    recipe_.data.push_back(sampleWordProcessor());
  }
};

// A file-type group makes the ready page offer the choice; the search runs
// on its page, then either shows what it found (Next goes on to the run) or
// goes straight to the run.
TEST_F(MainformSearchTest, SearchesBeforeTheRun) {
  for (bool pickFiles : {true, false}) {
    SCOPED_TRACE(pickFiles ? "pick files" : "all files");
    saveDocumentsChoice(Edition::Transfer, [](Settings& s) {
      s.selection = {};
      s.selection[row("Quicken")] = true;
      s.destinationPath = u"C:\\Backups";
    });
    auto form = openForm(Edition::Transfer);
    walkTo(*form, Page::Ready);
    EXPECT_TRUE(form->presearchlabel->visible());
    EXPECT_TRUE(form->backupallfiles->value());
    if (pickFiles) {
      gui::click(form->specifyfiles);
      gui::saveScreenshot(form.get(), "wizard-transfer-5-ready-search");
      Fl::add_timeout(0.005, pictureTheSearch, form.get());
    }
    const TimerGuard guard{pictureTheSearch, form.get()};
    gui::click(form->next);
    if (pickFiles) {
      ASSERT_TRUE(gui::waitUntil([&] { return form->Label17->visible(); }));
      EXPECT_EQ(form->activePage(), Page::Search);
      EXPECT_TRUE(form->treeview->visible());
      EXPECT_STREQ(form->back->label(), "Restart");
      EXPECT_TRUE(form->next->active());
      gui::saveScreenshot(form.get(), "wizard-transfer-6-search-results");
      gui::click(form->next);
    }
    ASSERT_TRUE(runEnded(*form));
    ASSERT_TRUE(form->lastRun().succeeded()) << wideToUtf8(form->lastRun().info);
    const ReadBack read = readArchive(host(u"C:\\Backups\\QuilloTransferArchive.exe"));
    ASSERT_TRUE(read.ok) << read.why;
    bool found = false;
    for (const auto& file : read.files) found = found || file.bytes == "qdf data";
    EXPECT_TRUE(found);
  }
}

// The whole road in both editions: a file ticked by hand in the manual
// tree, a file-type group searched, one found file unticked; the archive
// holds exactly the ticked files.
TEST_F(MainformSearchTest, TheArchiveHoldsExactlyWhatWasTicked) {
  using zq::testing::clickRow;
  using zq::testing::openPath;
  using zq::testing::RowPart;
  for (Edition edition : {Edition::Transfer, Edition::Backup}) {
    SCOPED_TRACE(editionName(edition));
    saveDocumentsChoice(edition, [](Settings& s) {
      s.selection = {};
      s.selection[row("Word")] = true;
      s.manualSelectionEnabled = true;
      s.destinationPath = u"C:\\Backups";
    });
    auto form = openForm(edition);
    walkTo(*form, Page::Programs);
    auto& page = *static_cast<ProgramPage*>(form->programsArea);
    ManualTree& manual = page.manualSelectionArea().manualselection();
    ASSERT_TRUE(manual.visible());
    const NodeId song =
        openPath(manual.tree(), {"Local Disk (C:)", "users", "alice", "Music", "Evening Song.mp3"});
    ASSERT_NE(song, kNoNode);
    clickRow(manual.tree(), song, RowPart::Box);
    gui::saveScreenshot(form.get(), "wizard-" + editionName(edition) + "-2-programs-manual");
    clickRow(page.programslist(), page.programslist().model().rows()[1]);
    gui::saveScreenshot(form.get(), "wizard-" + editionName(edition) + "-2-programs-file-types");

    walkTo(*form, Page::Ready);
    gui::click(form->specifyfiles);
    gui::click(form->next);
    ASSERT_TRUE(gui::waitUntil([&] { return form->Label17->visible(); }));
    CheckTree& found = static_cast<ResultTreeView*>(form->treeview)->tree();
    const NodeId minutes = openPath(found, {"C:\\", "users", "alice", "Desktop", "Minutes.doc"});
    ASSERT_NE(minutes, kNoNode);
    clickRow(found, minutes, RowPart::Box);
    gui::saveScreenshot(form.get(), "wizard-" + editionName(edition) + "-6-search-results");
    // What must be stored: the ticked files of the result, and the song.
    std::multiset<std::u16string> ticked = {u"Evening Song.mp3"};
    for (NodeId id = 1; static_cast<size_t>(id) < 100000 && found.model().valid(id); ++id) {
      const CheckNode& n = found.model().node(id);
      if (n.children.empty() && n.tick == Tick::On) ticked.insert(utf8ToWide(n.text));
    }
    EXPECT_EQ(ticked.count(u"Minutes.doc"), 0u);
    EXPECT_EQ(ticked.count(u"Letter to Bob.doc"), 1u);

    gui::click(form->next);
    ASSERT_TRUE(runEnded(*form));
    ASSERT_TRUE(form->lastRun().succeeded()) << wideToUtf8(form->lastRun().info);
    const ReadBack read = readArchive(host(u"C:\\Backups\\" + defaultArchiveFileName(edition)));
    ASSERT_TRUE(read.ok) << read.why;
    std::multiset<std::u16string> stored;
    for (const auto& file : read.files) stored.insert(file.record.filename);
    EXPECT_EQ(stored, ticked);
    form->hide();
  }
}

// A timer that counts the turns of the event loop while the search runs and
// clicks Cancel once the search has gone on for a while.
struct SearchWatch {
  Tmainform* form = nullptr;
  int turns = 0;
  std::vector<std::string> folders;  // the folder line as it changed
  static void tick(void* data) {
    auto* watch = static_cast<SearchWatch*>(data);
    ++watch->turns;
    const std::string line = watch->form->searchfolder->label();
    if (watch->folders.empty() || watch->folders.back() != line) watch->folders.push_back(line);
    if (watch->turns == 40) {
      gui::click(watch->form->cancel);
      return;
    }
    Fl::repeat_timeout(0.001, tick, data);
  }
};

// A computer with thousands of matching files: the window goes on handling
// events while the search runs, shows the folder it searches, and Cancel
// (confirmed) stops the search and closes the wizard.
class MainformManyFilesTest : public MainformSearchTest {
 protected:
  MainformManyFilesTest() {
    SampleData many;
    many.name = "many documents";
    for (int folder = 0; folder < 60; ++folder) {
      for (int file = 0; file < 50; ++file) {
        many.files.push_back({u"D:\\Projects\\Project " + utf8ToWide(std::to_string(folder)) +
                                  u"\\Report " + utf8ToWide(std::to_string(file)) + u".doc",
                              "report", 0});
      }
    }
    recipe_.data.push_back(many);
  }
};

TEST_F(MainformManyFilesTest, TheSearchStaysResponsiveAndCancels) {
  saveDocumentsChoice(Edition::Transfer, [](Settings& s) {
    s.selection = {};
    s.selection[row("Word")] = true;
    s.destinationPath = u"C:\\Backups";
  });
  auto form = openForm(Edition::Transfer);
  walkTo(*form, Page::Ready);
  gui::click(form->specifyfiles);
  gui::DialogAnswer yes("Confirm", "Yes");
  SearchWatch watch;
  watch.form = form.get();
  Fl::add_timeout(0.001, SearchWatch::tick, &watch);
  gui::click(form->next);
  ASSERT_TRUE(gui::waitUntil([&] { return !form->shown(); }, std::chrono::seconds(60)));
  Fl::remove_timeout(SearchWatch::tick, &watch);
  EXPECT_EQ(yes.count(), 1);
  EXPECT_TRUE(form->isCancelled());
  EXPECT_GE(watch.turns, 40);
  // The folder line followed the search and fits its line.
  EXPECT_GE(watch.folders.size(), 3u);
  for (const std::string& line : watch.folders) {
    EXPECT_LE(line.size(), 80u) << line;
  }
  EXPECT_FALSE(fs::exists(host(u"C:\\Backups\\QuilloTransferArchive.exe")));
}

// Every text of every page has room for all its lines, and every widget
// lies inside its page: nothing a person should read is cut off.
void expectEverythingFits(Fl_Group* group, const Fl_Group* page) {
  for (int i = 0; i < group->children(); ++i) {
    Fl_Widget* w = group->child(i);
    if (!w->visible()) continue;
    SCOPED_TRACE(w->label() ? w->label() : "(no label)");
    EXPECT_GE(w->x(), page->x());
    EXPECT_GE(w->y(), page->y());
    EXPECT_LE(w->x() + w->w(), page->x() + page->w());
    EXPECT_LE(w->y() + w->h(), page->y() + page->h());
    if (auto* text = dynamic_cast<TextBox*>(w)) {
      EXPECT_GE(text->h(), text->heightFor(text->w()));
    }
    // Lists place their scroll bars themselves.
    if (dynamic_cast<Fl_Browser_*>(w)) continue;
    if (Fl_Group* inner = w->as_group()) expectEverythingFits(inner, page);
  }
}

TEST_F(MainformTest, EveryTextFits) {
  // Nothing is chosen: the program page offers the selection dialog.
  gui::DialogAnswer choose("Select Programs", "Cancel");
  for (Edition edition : {Edition::Transfer, Edition::Backup}) {
    SCOPED_TRACE(editionName(edition));
    auto form = openForm(edition);
    for (Fl_Group* page : form->pages) expectEverythingFits(page, page);
    gui::click(form->next);
    gui::click(form->next);
    gui::click(form->discradio);  // the frame then says there is no burner
    expectEverythingFits(form->pages[pageIndex(Page::Destination)],
                         form->pages[pageIndex(Page::Destination)]);
  }
}

// Browse opens the folder picker at the typed folder (either form); OK puts
// the chosen folder into the edit, and OK without a folder is refused while
// the picker stays open.
TEST_F(MainformTest, BrowseChoosesTheDestinationFolder) {
  // Nothing is chosen: the program page offers the selection dialog.
  gui::DialogAnswer choose("Select Programs", "Cancel");
  auto form = openForm(Edition::Transfer);
  walkTo(*form, Page::Destination);
  auto pick = [&](const char* button, bool refused) {
    gui::DialogAnswer picker("Select Folder", "", [&](Fl_Window* window) {
      EXPECT_TRUE(gui::waitUntil([&] { return !form->folderPicker().tree().busy(); }));
      if (refused) {
        gui::DialogAnswer refusal("Error", "OK");
        gui::click(gui::findWidget(window, "OK"));
        EXPECT_EQ(refusal.count(), 1);
        EXPECT_TRUE(window->shown());
      } else {
        gui::saveScreenshot(window, "wizard-select-folder");
      }
      gui::click(gui::findWidget(window, button));
    });
    gui::click(form->browse);
    EXPECT_EQ(picker.count(), 1);
  };
  gui::replaceText(form->transferfilepath, prefix_ + "/drive_c/users/alice");
  pick("OK", false);
  EXPECT_STREQ(form->transferfilepath->value(), "C:\\users\\alice");
  gui::replaceText(form->transferfilepath, "Q:\\Nowhere");
  pick("Cancel", true);
  EXPECT_STREQ(form->transferfilepath->value(), "Q:\\Nowhere");
}

TEST_F(MainformTest, HelpOpensTheEditionsHelpFile) {
  for (Edition edition : {Edition::Transfer, Edition::Backup}) {
    auto form = openForm(edition);
    gui::click(form->help);
    const auto opened = openedFiles();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], std::string(ZQ_PROGRAM_DIR) + "/" +
                             wideToUtf8(editionTexts(edition).helpFile));
    EXPECT_TRUE(fs::exists(opened[0]));
  }
}

// "-auto" acts at the first activation only and closes the window at the end
// when auto-close is on.
TEST_F(MainformTest, AutomatedStartRunsOnceAndCloses) {
  saveDocumentsChoice(Edition::Backup, [](Settings& s) {
    s.destinationPath = u"C:\\Backups";
    s.autoClose = true;
  });
  auto form = openForm(Edition::Backup, true);
  form->formActivate();
  form->formActivate();  // the window is activated again
  ASSERT_TRUE(runEnded(*form));
  EXPECT_TRUE(form->lastRun().succeeded());
  EXPECT_FALSE(form->shown());
  gui::settle();
  EXPECT_FALSE(form->busy());
  EXPECT_TRUE(fs::exists(host(u"C:\\Backups\\ZarvoBackupArchive.exe")));
}

// The program itself, started by the scheduled task on a desktop.
TEST_F(MainformTest, ProgramRunsAutomatedInItsWindow) {
  const Edition edition = builtEdition();
  Settings s;
  s.selection[row("My Documents")] = true;
  s.destinationPath = utf8ToWide(usb_);
  s.backupFileName = u"Scheduled";
  s.autoClose = true;
  ASSERT_TRUE(saveSettings(s, edition));
  const ProgramRun run = runProgram({kWizard, "-AUTO", "--machine", prefix_});
  EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
  EXPECT_TRUE(fs::exists(usb_ + "/Scheduled.exe"));
}

}  // namespace
}  // namespace zq
