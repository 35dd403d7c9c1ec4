// The restore program's windows driven the way a person drives them: the
// passphrase dialog, the no-data box and the wizard's pages in both
// editions, with real clicks and keys through FLTK's event handling.
#include <FL/Fl.H>
#include <FL/Fl_Browser.H>
#include <FL/Fl_Input.H>
#include <FL/Fl_Window.H>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "archive/catalogue_names.h"
#include "core/dialogs.h"
#include "stub/choose_passphrase.h"
#include "stub/stub_texts.h"
#include "stub/stub_window.h"
#include "stub/window_entry.h"
#include "stub_test_support.h"
#include "testing/gui_driver.h"
#include "ui/check_tree.h"
#include "ui/fltk_dialogs.h"
#include "ui/folder_picker.h"
#include "ui/look.h"

namespace zq {
namespace {

using ::testing::Contains;
using ::testing::HasSubstr;
using ::testing::Not;
using stubtest::ArchiveRecipe;
using stubtest::Stored;
using stubtest::TargetComputer;
using testing::Bytes;

std::string utf8(std::u16string_view text) { return wideToUtf8(text); }

// An archive body in memory with its reader opened (not yet unlocked).
struct Archive {
  explicit Archive(const ArchiveRecipe& recipe)
      : body(stubtest::buildBody(recipe, testing::seededStub(100))) {
    std::string why;
    EXPECT_TRUE(reader.open(&why)) << why;
  }
  void unlockAndRead(const std::string& passphrase = {}) {
    if (!passphrase.empty()) reader.useKeyText(keyTextFromPassphrase(passphrase));
    std::string why;
    EXPECT_TRUE(reader.readRecords(&why)) << why;
  }
  Bytes body;
  MemorySource source{body};
  ArchiveReader reader{source};
};

ArchiveRecipe recipe(std::string product, std::vector<Stored> files, std::string passphrase = {}) {
  ArchiveRecipe r;
  r.product = std::move(product);
  r.files = std::move(files);
  r.passphrase = std::move(passphrase);
  return r;
}

const Stored kReport{"Manual", "desktop", u"", u"C:\\a\\", u"report.doc", "report"};
const Stored kLetter{"Word", "desktop", u"", u"C:\\a\\", u"letter.doc", "letter"};
constexpr std::u16string_view kBobsReport = u"C:\\users\\bob\\Desktop\\report.doc";
constexpr std::u16string_view kBobsLetter = u"C:\\users\\bob\\Desktop\\letter.doc";

template <typename Widget>
Widget* firstOf(Fl_Group* root, bool visibleOnly = true) {
  for (int i = 0; i < root->children(); ++i) {
    Fl_Widget* child = root->child(i);
    if (visibleOnly && !child->visible()) continue;
    if (auto* found = dynamic_cast<Widget*>(child)) return found;
    if (Fl_Group* group = child->as_group()) {
      if (Widget* inner = firstOf<Widget>(group, visibleOnly)) return inner;
    }
  }
  return nullptr;
}

std::vector<std::string> browserLines(Fl_Group* root) {
  std::vector<std::string> lines;
  if (auto* browser = firstOf<Fl_Browser>(root)) {
    for (int i = 1; i <= browser->size(); ++i) lines.push_back(browser->text(i));
  }
  return lines;
}

class StubWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    ZQ_NEED_DISPLAY();
    look::applyLook();
  }

  // The wizard over `archive`, its Browse... showing the folder picker.
  std::unique_ptr<Tstubform> open(Archive& archive) {
    auto form = std::make_unique<Tstubform>(archive.reader, [this](void* owner, std::u16string& folder) {
      return browseForFolder(picker, static_cast<Fl_Window*>(owner), folder);
    });
    form->show();
    gui::settle();
    return form;
  }
  Fl_Widget* button(Tstubform& form, std::string_view label) {
    Fl_Widget* widget = gui::findWidget(&form.window(), label);
    EXPECT_NE(widget, nullptr) << label;
    return widget;
  }
  void press(Tstubform& form, std::string_view label) {
    gui::click(button(form, label));
    gui::settle();
  }
  std::vector<std::string> texts(Tstubform& form) { return gui::texts(&form.window()); }
  bool finished(Tstubform& form) {
    Fl_Widget* next = gui::findWidget(&form.window(), "Finish");
    return next != nullptr && next->active();
  }
  void restoreAndWait(Tstubform& form) {
    press(form, "Restore!");
    ASSERT_TRUE(gui::waitUntil([&] { return finished(form); }));
    gui::settle();
  }

  FltkDialogs dialogs{u"Quillo Transfer Prime Restore Wizard"};
  ScopedDialogs scope{dialogs};
  TargetComputer target;
  Tdir picker;
};

// ---------------------------------------------------------------- passphrase

TEST_F(StubWindow, PassphraseDialogTriesWhatIsTypedUntilItOpensTheArchive) {
  Archive archive(recipe("Quillo Transfer Prime", {kReport}, "Secret Words"));
  // Empty, short, wrong, then right; each refusal shows the error box.
  const std::vector<std::string> typed = {"", "ab", "Secret Birds", "Secret Words"};
  size_t next = 0;
  std::vector<std::string> dialogTexts;
  gui::DialogAnswer errors("Error", "OK", [&](Fl_Window* box) {
    if (next == 1) gui::saveScreenshot(box, "stub-passphrase-incorrect");
  });
  gui::DialogAnswer dialog("Specify a PassPhrase", "OK", [&](Fl_Window* window) {
    gui::replaceText(firstOf<Fl_Input>(window), typed[next++]);
    if (next == 3) gui::saveScreenshot(window, "stub-passphrase-dialog");
    dialogTexts = gui::texts(window);
  });
  Tchoosephrase chooser(archive.reader);
  EXPECT_TRUE(chooser.showModal());
  EXPECT_EQ(dialog.count(), 4);
  EXPECT_EQ(errors.count(), 3);
  EXPECT_THAT(errors.texts(), Contains(HasSubstr("Incorrect passphrase!")));
  EXPECT_THAT(dialogTexts, Contains(utf8(stubtext::kPassphrasePrompt)));
  std::string why;
  EXPECT_TRUE(archive.reader.readRecords(&why)) << why;  // the key is in place
}

TEST_F(StubWindow, PassphraseDialogCancelledOrClosedOpensNothing) {
  Archive archive(recipe("Quillo Transfer Prime", {kReport}, "Secret Words"));
  for (const std::string how : {"Cancel", "close box"}) {
    SCOPED_TRACE(how);
    gui::DialogAnswer dialog("Specify a PassPhrase", how, [&](Fl_Window* window) {
      gui::replaceText(firstOf<Fl_Input>(window), "Secret Words");
      if (how == "close box") window->do_callback();
    });
    Tchoosephrase chooser(archive.reader);
    EXPECT_FALSE(chooser.showModal());
    EXPECT_EQ(dialog.count(), 1);
  }
}

TEST_F(StubWindow, WithoutAnArchiveTheNoDataBoxShowsAndTheProgramEnds) {
  // The test program carries no archive, as a bare restore program does not.
  gui::DialogAnswer error("Error", "OK",
                          [](Fl_Window* box) { gui::saveScreenshot(box, "stub-no-data"); });
  EXPECT_EQ(runWindowed(StubOptions{}), 2);
  EXPECT_EQ(error.count(), 1);
  EXPECT_THAT(error.texts(), Contains(utf8(stubtext::kNoData)));
}

// ---------------------------------------------------------------- the pages

TEST_F(StubWindow, TransferEditionGoesWelcomeDestinationReadyAndRestoresEverything) {
  Archive archive(recipe("Quillo Transfer Prime", {kReport, kLetter}));
  archive.unlockAndRead();
  auto form = open(archive);
  EXPECT_STREQ(form->window().label(), "Quillo Transfer Prime Restore Wizard");
  EXPECT_THAT(texts(*form), Contains("Welcome to the Quillo Transfer Prime Restore Wizard!"));
  EXPECT_THAT(texts(*form), Contains(utf8(stubtext::kWelcomeTransfer) +
                                     utf8(stubtext::kWelcomeGuide)));
  EXPECT_THAT(texts(*form), Not(Contains("Program and File Selection")));
  EXPECT_FALSE(button(*form, "<  Back")->active());
  EXPECT_NE(gui::findWidget(&form->window(), "Next  >"), nullptr);  // two spaces at first
  gui::saveScreenshot(&form->window(), "stub-transfer-1-welcome");

  press(*form, "Next  >");
  EXPECT_THAT(texts(*form), Contains(utf8(stubtext::kDestinationTitle)));
  press(*form, "<  Back");
  EXPECT_THAT(texts(*form), Contains("Welcome to the Quillo Transfer Prime Restore Wizard!"));
  press(*form, "Next >");
  gui::saveScreenshot(&form->window(), "stub-transfer-2-destination");
  press(*form, "Next >");
  EXPECT_THAT(texts(*form), Contains(utf8(stubtext::kClosePrograms)));
  EXPECT_EQ(browserLines(&form->window()),
            (std::vector<std::string>{"Word\t1 file\tC:\\users\\bob\\Desktop",
                                      "Manually selected files\t1 file\tC:\\users\\bob\\Desktop"}));
  gui::saveScreenshot(&form->window(), "stub-transfer-3-ready");

  restoreAndWait(*form);
  EXPECT_THAT(texts(*form), Contains(utf8(stubtext::kRestoredTitle)));
  EXPECT_THAT(texts(*form), Contains(utf8(stubtext::kClickFinish)));
  EXPECT_EQ(browserLines(&form->window()),
            (std::vector<std::string>{"Word\trestored\t1 file",
                                      "Manually selected files\trestored\t1 file"}));
  EXPECT_FALSE(button(*form, "Cancel")->active());
  gui::saveScreenshot(&form->window(), "stub-transfer-4-finished");
  EXPECT_EQ(target.content(kBobsReport), "report");
  EXPECT_EQ(target.content(kBobsLetter), "letter");

  press(*form, "Finish");
  EXPECT_FALSE(form->window().shown());
  EXPECT_EQ(form->exitStatus(), 0);
}

TEST_F(StubWindow, BackupEditionRestoresOnlyWhatStaysTicked) {
  Archive archive(recipe("Zarvo Backup Prime", {kReport, kLetter}));
  archive.unlockAndRead();
  auto form = open(archive);
  EXPECT_THAT(texts(*form), Contains(utf8(stubtext::kWelcomeBackup) +
                                     utf8(stubtext::kWelcomeGuide)));
  gui::saveScreenshot(&form->window(), "stub-backup-1-welcome");
  press(*form, "Next  >");
  EXPECT_THAT(texts(*form), Contains(utf8(stubtext::kProgramsTitle)));
  auto* list = firstOf<CheckTree>(&form->window());
  ASSERT_NE(list, nullptr);
  const std::vector<NodeId> rows = list->model().rows();
  ASSERT_EQ(rows.size(), 2u);
  const CheckNode& manual = list->model().node(rows[0]);
  const CheckNode& word = list->model().node(rows[1]);
  EXPECT_EQ(manual.text, "Manually selected files");
  EXPECT_EQ(manual.icon, -1);
  EXPECT_EQ(word.text, "Word");
  EXPECT_EQ(word.icon, catalogueIndex("Word"));  // the program's icon
  EXPECT_EQ(manual.tick, Tick::On);
  EXPECT_EQ(word.tick, Tick::On);
  // Untick Word: a click on its box.
  int cx = 0, cy = 0;
  ASSERT_TRUE(list->boxPosition(rows[1], cx, cy));
  gui::clickAt(&form->window(), cx, cy);
  gui::settle();
  EXPECT_EQ(word.tick, Tick::Off);
  EXPECT_EQ(manual.tick, Tick::On);
  gui::saveScreenshot(&form->window(), "stub-backup-2-programs");

  press(*form, "Next >");
  gui::saveScreenshot(&form->window(), "stub-backup-3-destination");
  press(*form, "Next >");
  EXPECT_EQ(browserLines(&form->window()),
            (std::vector<std::string>{"Manually selected files\t1 file\tC:\\users\\bob\\Desktop"}));
  gui::saveScreenshot(&form->window(), "stub-backup-4-ready");
  press(*form, "<  Back");
  press(*form, "<  Back");
  EXPECT_THAT(texts(*form), Contains(utf8(stubtext::kProgramsTitle)));  // Back stops on it
  press(*form, "Next >");
  press(*form, "Next >");

  restoreAndWait(*form);
  gui::saveScreenshot(&form->window(), "stub-backup-5-finished");
  EXPECT_EQ(target.content(kBobsReport), "report");
  EXPECT_EQ(target.content(kBobsLetter), "<missing>");
  EXPECT_EQ(form->exitStatus(), 0);
}

TEST_F(StubWindow, ChosenFolderMustBeNamedAndBrowseFillsIt) {
  Archive archive(recipe("Quillo Transfer Prime", {kReport, kLetter}));
  archive.unlockAndRead();
  auto form = open(archive);
  press(*form, "Next  >");
  Fl_Widget* field = firstOf<Fl_Input>(&form->window());
  ASSERT_NE(field, nullptr);
  EXPECT_FALSE(field->active());
  EXPECT_FALSE(button(*form, "Browse...")->active());
  press(*form, utf8(stubtext::kSpecifyFolder));
  EXPECT_TRUE(field->active());
  EXPECT_TRUE(button(*form, "Browse...")->active());
  press(*form, "Next >");

  // Restore! with no folder: the error, and back to the destination page.
  gui::DialogAnswer error("Error", "OK");
  press(*form, "Restore!");
  EXPECT_TRUE(gui::waitUntil([&] { return error.count() == 1; }));
  EXPECT_THAT(error.texts(), Contains(utf8(stubtext::kNoDestination)));
  gui::settle();
  EXPECT_THAT(texts(*form), Contains(utf8(stubtext::kDestinationTitle)));

  // Browse opens the folder picker at what the field holds; its OK puts the
  // chosen folder into the field.
  gui::replaceText(field, "c:/users/bob/");
  gui::DialogAnswer picked("Select Folder", "OK");
  press(*form, "Browse...");
  EXPECT_EQ(picked.count(), 1);
  EXPECT_STREQ(static_cast<Fl_Input*>(field)->value(), "C:\\users\\bob");
  gui::saveScreenshot(&form->window(), "stub-destination-chosen");
  press(*form, "Next >");
  EXPECT_EQ(browserLines(&form->window()),
            (std::vector<std::string>{"Word\t1 file\tC:\\users\\bob\\Word\\Desktop",
                                      "Manually selected files\t1 file\tC:\\users\\bob\\Manual\\Desktop"}));
  restoreAndWait(*form);
  EXPECT_EQ(target.content(u"C:\\users\\bob\\Manual\\Desktop\\report.doc"), "report");
  EXPECT_EQ(target.content(u"C:\\users\\bob\\Word\\Desktop\\letter.doc"), "letter");
  EXPECT_EQ(target.content(kBobsReport), "<missing>");
}

// ---------------------------------------------------------------- cancel

// Presses Cancel as soon as the window shows a text holding `text`.
struct CancelWhenShown {
  Tstubform* form;
  std::string text;
  bool pressed = false;

  static void poll(void* data) {
    auto* self = static_cast<CancelWhenShown*>(data);
    for (const std::string& shown : gui::texts(&self->form->window())) {
      if (shown.find(self->text) != std::string::npos) {
        gui::saveScreenshot(&self->form->window(), "stub-transfer-restoring");
        self->pressed = true;
        gui::click(gui::findWidget(&self->form->window(), "Cancel"));
        return;
      }
    }
    Fl::repeat_timeout(0.001, poll, data);
  }
};

TEST_F(StubWindow, CancelAndTheCloseBoxAskFirst) {
  Archive archive(recipe("Quillo Transfer Prime", {kReport}));
  archive.unlockAndRead();
  auto form = open(archive);
  {
    gui::DialogAnswer no("Confirm", "No");
    press(*form, "Cancel");
    form->window().do_callback();  // the close box
    EXPECT_EQ(no.count(), 2);
    EXPECT_THAT(no.texts(), Contains("Are you sure you want to close Quillo Transfer Prime Restore?"));
    EXPECT_TRUE(form->window().shown());
  }
  gui::DialogAnswer yes("Confirm", "Yes");
  form->window().do_callback();
  EXPECT_EQ(yes.count(), 1);
  EXPECT_FALSE(form->window().shown());
  EXPECT_TRUE(form->cancelled());
  EXPECT_EQ(target.content(kBobsReport), "<missing>");
  EXPECT_EQ(form->exitStatus(), 1);
}

TEST_F(StubWindow, CancelDuringTheRestoreStopsAndLeavesNothingHalfWritten) {
  // A large file of many chunks first, then a small one.
  std::string large(3 * 1024 * 1024, '\0');
  for (size_t i = 0; i < large.size(); ++i) large[i] = static_cast<char>((i * 7919) >> 5);
  const Stored big{"Manual", "desktop", u"", u"C:\\a\\", u"big.bin", large};
  Archive archive(recipe("Quillo Transfer Prime", {big, kReport}));
  archive.unlockAndRead();
  auto form = open(archive);
  press(*form, "Next  >");
  press(*form, "Next >");

  // Once the large file is being written, the person presses Cancel and
  // confirms.
  gui::DialogAnswer yes("Confirm", "Yes");
  CancelWhenShown cancel{form.get(), "big.bin"};
  Fl::add_timeout(0.0, CancelWhenShown::poll, &cancel);
  press(*form, "Restore!");
  EXPECT_TRUE(gui::waitUntil([&] { return !form->window().shown(); }));
  Fl::remove_timeout(CancelWhenShown::poll, &cancel);
  EXPECT_TRUE(cancel.pressed);
  EXPECT_EQ(yes.count(), 1);
  EXPECT_TRUE(form->cancelled());
  EXPECT_EQ(form->exitStatus(), 1);
  EXPECT_EQ(target.content(u"C:\\users\\bob\\Desktop\\big.bin"), "<missing>");
  EXPECT_EQ(target.content(kBobsReport), "<missing>");
  EXPECT_EQ(stubtest::filesBelow(target.host(u"C:\\users\\bob\\Desktop")),
            std::vector<std::string>{});
}

}  // namespace
}  // namespace zq
