// The restore wizard's page flow, driven by its buttons without a window.
#include "stub/wizard_pages.h"

#include <gtest/gtest.h>

#include <string>

#include "stub/stub_options.h"

namespace zq {
namespace {

using R = StubPages::NextResult;

// Presses buttons: n = Next (destination detected), e = Next with "specify"
// selected and an empty folder, b = Back, 0-4 = a click on that page's tab.
StubPages press(bool backupEdition, const std::string& keys) {
  StubPages pages(backupEdition);
  for (char key : keys) {
    if (key == 'n') pages.next(false, true);
    if (key == 'e') pages.next(true, true);
    if (key == 'b') pages.back();
    if (key >= '0' && key <= '4') pages.selectTab(static_cast<StubPage>(key - '0'));
  }
  return pages;
}

TEST(StubPages, ButtonsLeadThroughTheEditionsPages) {
  const struct {
    bool backup;
    const char* keys;
    StubPage page;
    std::u16string_view next;
    bool back;
  } cases[] = {
      {true, "", StubPage::Welcome, kFirstNextCaption, false},
      {true, "n", StubPage::Programs, kNextCaption, true},
      {true, "nn", StubPage::Destination, kNextCaption, true},
      {true, "nnn", StubPage::Ready, kRestoreCaption, true},
      {true, "nnnb", StubPage::Destination, kNextCaption, true},
      {true, "nb", StubPage::Welcome, kNextCaption, false},
      {true, "3", StubPage::Ready, kRestoreCaption, true},
      {true, "nnnn", StubPage::Restoring, kNextCaption, false},
      // The transfer edition passes over the program page both ways.
      {false, "n", StubPage::Destination, kNextCaption, true},
      {false, "nb", StubPage::Welcome, kNextCaption, false},
      {false, "nnb", StubPage::Destination, kNextCaption, true},
      {false, "1", StubPage::Welcome, kFirstNextCaption, false},  // its tab is hidden
      // Specify with an empty folder: back to the destination page.
      {false, "nne", StubPage::Destination, kNextCaption, true},
      {true, "nnne", StubPage::Destination, kNextCaption, true},
      // On other pages the folder is not checked yet.
      {true, "ne", StubPage::Destination, kNextCaption, true},
      // Once restoring, nothing leads back.
      {false, "nnnb0", StubPage::Restoring, kNextCaption, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.backup ? "backup " : "transfer ") + c.keys);
    const StubPages pages = press(c.backup, c.keys);
    EXPECT_EQ(pages.current(), c.page);
    EXPECT_EQ(pages.nextCaption(), c.next);
    EXPECT_EQ(pages.backEnabled(), c.back);
    EXPECT_EQ(pages.nextEnabled(), c.page != StubPage::Restoring);
    EXPECT_EQ(pages.runStarted(), c.page == StubPage::Restoring);
  }
}

TEST(StubPages, TabsShownFollowTheEditionAndTheRun) {
  const auto shown = [](const StubPages& pages) {
    std::string tabs;
    for (int i = 0; i < kStubPageCount; ++i) {
      tabs += pages.tabShown(static_cast<StubPage>(i)) ? '1' : '0';
    }
    return tabs;
  };
  EXPECT_EQ(shown(press(true, "")), "11110");
  EXPECT_EQ(shown(press(false, "")), "10110");
  EXPECT_EQ(shown(press(true, "nnnn")), "00001");
  StubPages finished = press(false, "nnn");
  finished.finishRun();
  EXPECT_EQ(shown(finished), "00000");
}

TEST(StubPages, FinishClosesAndCancelEndsWithTheRun) {
  StubPages pages = press(false, "nn");
  EXPECT_EQ(pages.next(true, true), R::MissingFolder);
  EXPECT_EQ(pages.next(false, true), R::Moved);  // detect: an empty folder is fine
  EXPECT_EQ(pages.next(true, false), R::Moved);  // restoring
  EXPECT_TRUE(pages.cancelEnabled());  // Cancel stays usable during the run
  pages.finishRun();
  EXPECT_FALSE(pages.cancelEnabled());
  EXPECT_TRUE(pages.nextEnabled());
  EXPECT_EQ(pages.nextCaption(), kFinishCaption);
  EXPECT_EQ(pages.next(false, true), R::Close);
}

TEST(StubOptions, OnlyArchiveOptionsKeepTheProgramOnTheTerminal) {
  const struct {
    std::vector<const char*> args;
    bool terminal;
  } cases[] = {
      {{"stub"}, false},
      {{"stub", "--machine", "/m"}, false},
      {{"stub", "--info"}, true},
      {{"stub", "--list"}, true},
      {{"stub", "--check"}, true},
      {{"stub", "--detect"}, true},
      {{"stub", "--target", "/t"}, true},
      {{"stub", "--only", "Word"}, true},
      {{"stub", "--passphrase-file", "/p"}, true},
      {{"stub", "--undo", "--machine", "/m"}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args.back());
    StubOptions options;
    std::string error;
    ASSERT_TRUE(parseStubOptions(static_cast<int>(c.args.size()), c.args.data(), options, error))
        << error;
    EXPECT_EQ(hasArchiveOption(options), c.terminal);
  }
}

}  // namespace
}  // namespace zq
