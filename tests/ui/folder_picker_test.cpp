#include "ui/folder_picker.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <FL/Fl.H>
#include <FL/Fl_Window.H>

#include <filesystem>
#include <string>

#include "core/machine_wrapper.h"
#include "core/prefix_machine.h"
#include "core/text.h"
#include "testing/gui_driver.h"
#include "testing/sample_machine.h"
#include "testing/scratch_dir.h"
#include "ui/fltk_dialogs.h"
#include "ui/fltk_event_loop.h"
#include "ui/folder_tree.h"

namespace zq {
namespace {

using ::testing::Contains;

constexpr const char* kNoFolderText =
    "You have not specified a valid folder.\nPlease select a folder and click OK.";

// alice's sample computer with a few folders of our own on D:.
class FolderPicker : public ::testing::Test {
 protected:
  void SetUp() override {
    ZQ_NEED_DISPLAY();
    SampleMachineRecipe recipe;
    SampleData backups;
    backups.folders = {u"D:\\Backups\\Weekly", u"D:\\Backups\\Daily"};
    recipe.data.push_back(backups);
    std::string error;
    ASSERT_TRUE(buildSampleMachine(recipe, dir_.sub("pc"), error)) << error;
    prefix_ = PrefixMachine::open(dir_.sub("pc"), error);
    ASSERT_TRUE(prefix_) << error;
    machine_ = std::make_unique<ScopedMachine>(*prefix_);
  }

  // Shows the picker opened at `text` and lets `act` work in it.
  bool browse(std::u16string& text, const std::function<void(Fl_Window*)>& act) {
    gui::DialogAnswer picker("Select Folder", "", [&](Fl_Window* window) {
      EXPECT_TRUE(gui::waitUntil([&] { return !dir.tree().busy(); }));
      act(window);
    });
    const bool ok = browseForFolder(dir, nullptr, text);
    EXPECT_EQ(picker.count(), 1);
    return ok;
  }

  static void press(Fl_Window* window, const char* button) {
    gui::click(gui::findWidget(window, button));
  }

  ScratchDir dir_{"zq-picker"};
  std::unique_ptr<PrefixMachine> prefix_;
  std::unique_ptr<ScopedMachine> machine_;
  FltkDialogs dialogs_{u"Quillo Transfer Prime"};
  ScopedDialogs dialogsScope_{dialogs_};
  Tdir dir;
};

TEST_F(FolderPicker, OpensAtTheTextInEitherFormAndOkTakesTheFolder) {
  struct Case {
    std::u16string text;
    std::u16string chosen;
  };
  const std::u16string hostD = utf8ToWide(dir_.sub("pc") + "/drive_d");
  const Case cases[] = {
      {u"D:\\Backups\\Weekly", u"D:\\Backups\\Weekly"},
      {u"d:/backups/weekly/", u"D:\\Backups\\Weekly"},            // case and slashes as typed
      {hostD + u"/Backups/Daily", u"D:\\Backups\\Daily"},          // a host path
      {u"D:\\Backups\\Missing\\Deeper", u"D:\\Backups"},          // as far as it exists
      {u"D:\\", u"D:\\"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(wideToUtf8(c.text));
    std::u16string text = c.text;
    EXPECT_TRUE(browse(text, [&](Fl_Window* window) {
      gui::saveScreenshot(window, "select-folder");
      press(window, "OK");
    }));
    EXPECT_EQ(text, c.chosen);
  }
}

TEST_F(FolderPicker, OkWithoutAFolderIsRefusedAndTheDialogStaysOpen) {
  std::u16string text = u"Q:\\Nowhere";  // no such drive: nothing selected
  EXPECT_FALSE(browse(text, [&](Fl_Window* window) {
    gui::DialogAnswer refusal("Error", "OK", [](Fl_Window* box) {
      gui::saveScreenshot(box, "select-folder-refused");
    });
    press(window, "OK");
    EXPECT_EQ(refusal.count(), 1);
    EXPECT_THAT(refusal.texts(), Contains(kNoFolderText));
    EXPECT_TRUE(window->shown());
    press(window, "Cancel");
  }));
  EXPECT_EQ(text, u"Q:\\Nowhere");
}

TEST_F(FolderPicker, FoldersAreOpenedAndChosenWithTheMouseAndKeys) {
  std::u16string text;
  EXPECT_TRUE(browse(text, [&](Fl_Window* window) {
    FolderTree& tree = dir.tree();
    Fl_Tree_Item* drive = gui::childItem(tree.root(), "Local Disk (D:)");
    ASSERT_NE(drive, nullptr);
    gui::clickItem(&tree, drive);
    gui::pressKey(FL_Right);  // opens it
    ASSERT_TRUE(gui::waitUntil([&] { return !tree.busy(); }));
    Fl_Tree_Item* backups = gui::childItem(drive, "Backups");
    ASSERT_NE(backups, nullptr);
    gui::clickItem(&tree, backups);
    gui::saveScreenshot(window, "select-folder-opened");
    gui::pressKey(FL_Enter);
  }));
  EXPECT_EQ(text, u"D:\\Backups");
}

TEST_F(FolderPicker, ANetworkPlaceStandsForTheShareItPointsAt) {
  const std::u16string places = currentMachine().specialFolder(SpecialFolder::NetHood);
  ASSERT_FALSE(places.empty());
  // The sample's network place, and its folder left without a shortcut.
  EXPECT_EQ(folderForChoice(places + u"\\Backups on nas"), u"\\\\nas\\backups\\alice");
  EXPECT_EQ(folderForChoice(places + u"\\Backups on nas\\"), u"\\\\nas\\backups\\alice");
  EXPECT_EQ(folderForChoice(places), places);
  EXPECT_EQ(folderForChoice(u"D:\\Backups"), u"D:\\Backups");

  std::u16string text = places + u"\\Backups on nas";
  EXPECT_TRUE(browse(text, [&](Fl_Window* window) { press(window, "OK"); }));
  EXPECT_EQ(text, u"\\\\nas\\backups\\alice");
}

// A machine with one folder of 50,000 entries, one in 25 of them a folder.
class BigFolderMachine : public MachineWrapper {
 public:
  using MachineWrapper::MachineWrapper;
  static constexpr int kEntries = 50000;
  static constexpr int kFolders = kEntries / 25;
  bool listFolder(std::u16string_view path, std::vector<FolderEntry>& out,
                  std::string* error) override {
    if (path != u"C:\\Big") return MachineWrapper::listFolder(path, out, error);
    out.clear();
    for (int i = 0; i < kEntries; ++i) {
      FolderEntry entry;
      entry.name = u"f" + utf8ToWide(std::to_string(100000 + i));
      entry.info.isFolder = i % 25 == 0;
      entry.info.attributes = entry.info.isFolder ? kAttrDirectory : kAttrArchive;
      out.push_back(std::move(entry));
    }
    return true;
  }
};

TEST_F(FolderPicker, AHugeFolderFillsInWhileTheWindowKeepsAnswering) {
  ASSERT_TRUE(currentMachine().createFolder(u"C:\\Big"));
  BigFolderMachine big(*prefix_);
  ScopedMachine scope(big);
  FltkEventLoop loop;
  std::u16string text = u"C:\\Big";
  // Opening it starts the reading; a call posted then runs while the
  // subfolders are still arriving, and Cancel closes the dialog at once.
  EXPECT_FALSE(browse(text, [&](Fl_Window* window) {
    FolderTree& tree = dir.tree();
    Fl_Tree_Item* item = tree.first_selected_item();
    ASSERT_NE(item, nullptr);
    gui::pressKey(FL_Right);
    int seen = -1;
    loop.post([&] { seen = item->children(); });
    ASSERT_TRUE(gui::waitUntil([&] { return seen >= 0; }));
    EXPECT_GT(seen, 0);
    EXPECT_LT(seen, BigFolderMachine::kFolders);
    EXPECT_TRUE(tree.busy());
    press(window, "Cancel");
  }));
  // Left to finish, every one of them arrives.
  EXPECT_TRUE(browse(text, [&](Fl_Window* window) {
    FolderTree& tree = dir.tree();
    Fl_Tree_Item* item = tree.first_selected_item();
    gui::pressKey(FL_Right);
    ASSERT_TRUE(gui::waitUntil([&] { return !tree.busy(); }, std::chrono::seconds(60)));
    EXPECT_EQ(item->children(), BigFolderMachine::kFolders);
    gui::clickItem(&tree, gui::childItem(item, "f149975"));
    press(window, "OK");
  }));
  EXPECT_EQ(text, u"C:\\Big\\f149975");
}

}  // namespace
}  // namespace zq
