// The wizard's page rules without a window: edition texts, page order, tabs,
// the ready page's checks in their order, and the schedule lists.
#include "wizard/wizard_flow.h"

#include <gtest/gtest.h>

#include "core/text.h"
#include "wizard/schedule_lists.h"

namespace zq {
namespace {

size_t row(std::string_view name) { return static_cast<size_t>(catalogueIndex(name)); }

TEST(WizardFlow, EditionTexts) {
  const EditionTexts& b = editionTexts(Edition::Backup);
  const EditionTexts& t = editionTexts(Edition::Transfer);
  EXPECT_EQ(b.formCaption, u"Zarvo Backup Prime");
  EXPECT_EQ(t.formCaption, u"Quillo Transfer Prime 3.2");
  EXPECT_EQ(b.welcomeTitle, u"Welcome to Zarvo Backup Prime!");
  EXPECT_EQ(t.welcomeTitle, u"Welcome to Quillo Transfer Prime!");
  EXPECT_TRUE(b.welcomeInfo.ends_with(
      u"locations.\n\nThis wizard will guide you through backing up your data."));
  EXPECT_TRUE(t.welcomeInfo.starts_with(u"Quillo Transfer Prime was designed to ease the task of "
                                        u"transfering your data"));
  EXPECT_TRUE(t.welcomeInfo.ends_with(u"locations.\n\nThis wizard will guide you through."));
  EXPECT_EQ(t.preSearchLabel,
            u"Quillo Transfer Prime must search your computer for the file types you have "
            u"selected to backup.  Once the search has completed would you like to...");
  EXPECT_EQ(b.readyNextCaption, u"&Backup!");
  EXPECT_EQ(t.readyNextCaption, u"&Start!");
  EXPECT_EQ(pageCaption(Page::Destination, Edition::Transfer), u"Transfer Destination");
  EXPECT_EQ(pageCaption(Page::Ready, Edition::Backup), u"Ready to Backup");
  EXPECT_EQ(b.helpFile, u"zarvobackupprime.html");
  EXPECT_EQ(t.helpFile, u"quillotransferprime.html");
  EXPECT_EQ(closeQuestion(Edition::Transfer),
            u"Are you sure you want to close Quillo Transfer Prime?");
}

TEST(WizardFlow, NextAndBackStepOverTheOptionsPageInTheTransferEdition) {
  struct Case {
    Page from;
    Edition edition;
    Page next, previous;
  };
  const Case cases[] = {
      {Page::Welcome, Edition::Transfer, Page::Programs, Page::Welcome},
      {Page::Destination, Edition::Transfer, Page::Ready, Page::Programs},
      {Page::Destination, Edition::Backup, Page::Options, Page::Programs},
      {Page::Ready, Edition::Transfer, Page::Search, Page::Destination},
      {Page::Ready, Edition::Backup, Page::Search, Page::Options},
      {Page::Search, Edition::Backup, Page::Backup, Page::Ready},
      {Page::Backup, Edition::Transfer, Page::Backup, Page::Search},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(nextPage(c.from, c.edition), c.next) << pageIndex(c.from);
    EXPECT_EQ(previousPage(c.from, c.edition), c.previous) << pageIndex(c.from);
  }
}

TEST(WizardFlow, TabsPerPhase) {
  auto shown = [](Phase phase, Edition edition) {
    std::string out;
    for (const TabState& tab : tabStates(phase, edition)) {
      out += !tab.visible ? '-' : tab.enabled ? 'E' : 'd';
    }
    return out;
  };
  EXPECT_EQ(shown(Phase::Editing, Edition::Backup), "EEEEE--");
  EXPECT_EQ(shown(Phase::Editing, Edition::Transfer), "EEE-E--");
  EXPECT_EQ(shown(Phase::Searching, Edition::Backup), "-----d-");
  EXPECT_EQ(shown(Phase::Running, Edition::Transfer), "-------");
}

TEST(WizardFlow, ReadyPageChecksInOrder) {
  Settings good;
  good.selection[row("My Documents")] = true;
  good.destinationPath = u"/media/usb";
  good.backupFileName = u"Backup.exe";
  struct Case {
    const char* what;
    void (*change)(Settings&);
    const char16_t* drive;
    Page page;
    std::u16string text;  // empty: the run may start
    bool focus;
  };
  const Case cases[] = {
      {"all fine", [](Settings&) {}, u"", Page::Ready, u"", false},
      {"passphrases differ, before everything else",
       [](Settings& s) {
         s.encrypt = true, s.passphrase = u"kettle", s.confirmPassphrase = u"Kettle";
         s.selection = {};
         s.destinationPath.clear();
       },
       u"", Page::Options, u"Your passphrases do not match!", true},
      {"passphrase of four characters",
       [](Settings& s) { s.encrypt = true, s.passphrase = s.confirmPassphrase = u"abcd"; }, u"",
       Page::Options, u"Your passphrase must be at least 5 characters long!", true},
      {"empty passphrase",
       [](Settings& s) { s.encrypt = true; }, u"", Page::Options,
       u"Your passphrase must be at least 5 characters long!", true},
      {"five characters are enough",
       [](Settings& s) { s.encrypt = true, s.passphrase = s.confirmPassphrase = u"abcde"; }, u"",
       Page::Ready, u"", false},
      {"short passphrase without encryption",
       [](Settings& s) { s.passphrase = u"ab"; }, u"", Page::Ready, u"", false},
      {"nothing chosen",
       [](Settings& s) {
         s.selection = {};
         s.destinationPath.clear();
       },
       u"", Page::Programs, u"You haven't chosen any programs or files to transfer!", false},
      {"only hand-picked files",
       [](Settings& s) {
         s.selection = {};
         s.manualSelection.check(u"C:\\notes.txt");
       },
       u"", Page::Ready, u"", false},
      {"no folder", [](Settings& s) { s.destinationPath.clear(); }, u"", Page::Destination,
       u"You haven't chosen a destination path!", false},
      {"no burner", [](Settings& s) { s.destination = DestinationKind::Disc; }, u"",
       Page::Destination, u"You haven't chosen a CD/DVD burner!", false},
      {"a burner", [](Settings& s) { s.destination = DestinationKind::Disc; }, u"E: DVD-RW",
       Page::Ready, u"", false},
      {"no server", [](Settings& s) { s.destination = DestinationKind::Ftp; }, u"",
       Page::Destination, u"You haven't specified a FTP server!", false},
      {"archive name with a folder part",
       [](Settings& s) { s.backupFileName = u"..\\Escaped.exe"; }, u"", Page::Destination,
       u"The file name must not name a folder: leave out \\, / and \"..\".", false},
  };
  for (const Case& c : cases) {
    Settings s = good;
    c.change(s);
    const auto problem = readyPageProblem(s, c.drive, Edition::Transfer);
    if (c.text.empty()) {
      EXPECT_FALSE(problem) << c.what;
      continue;
    }
    ASSERT_TRUE(problem) << c.what;
    EXPECT_EQ(problem->text, c.text) << c.what;
    EXPECT_EQ(problem->page, c.page) << c.what;
    EXPECT_EQ(problem->focusPassphrase, c.focus) << c.what;
  }
  Settings empty;
  EXPECT_EQ(readyPageProblem(empty, u"", Edition::Backup)->text,
            u"You haven't chosen any programs or files to backup!");
}

// The key is made of the passphrase's bytes in the computer's code page: a
// character it cannot hold would become "?" and let other passphrases in.
TEST(WizardFlow, PassphraseMustFitTheCodePage) {
  const std::u16string cyrillicRefusal =
      u"Your passphrase contains characters that this computer's code page (1251) cannot hold: "
      u"\u00FC\u00DF\nPlease choose a passphrase without them.";
  const struct {
    std::u16string passphrase;
    uint32_t codePage;
    std::u16string problem;  // empty: accepted
  } cases[] = {
      {u"Gr\u00FC\u00DFe", 1252, u""},
      {u"Gr\u00FC\u00DFe", 1251, cyrillicRefusal},
      {u"\u65E5\u672C\u8A9E\u306E\u5408\u8A00", 1252,
       u"Your passphrase contains characters that this computer's code page (1252) cannot hold: "
       u"\u65E5\u672C\u8A9E\u306E\u5408\u8A00\nPlease choose a passphrase without them."},
      {u"\u65E5\u672C\u8A9E\u306E\u5408\u8A00", 65001, u""},
      {u"Gr\u00FC\u00DF", 1251, std::u16string(kShortPassphraseText)},
  };
  for (const auto& c : cases) {
    const auto problem = passphraseProblem(c.passphrase, c.codePage);
    EXPECT_EQ(problem.value_or(u""), c.problem) << wideToUtf8(c.passphrase) << " " << c.codePage;
  }
}

TEST(WizardFlow, ScheduleTimeLists) {
  EXPECT_EQ(scheduleKindEntries(), (std::vector<std::u16string>{u"Daily", u"Weekly", u"Monthly"}));
  EXPECT_EQ(hourEntries().front(), u"12");
  EXPECT_EQ(hourEntries()[1], u"1");
  EXPECT_EQ(hourEntries().back(), u"11");
  EXPECT_EQ(minuteEntries().size(), 12u);
  EXPECT_EQ(minuteEntries()[1], u"05");
  EXPECT_EQ(minuteEntries().back(), u"55");
}

}  // namespace
}  // namespace zq
