// The windows for choosing what to carry, driven as a person drives them:
// the "Select Programs" dialog, the program page's two panes, the manual
// selection tree (a folder of 50,000 entries too) and the search result tree.
#include <FL/Fl.H>
#include <FL/Fl_Double_Window.H>
#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/dialogs.h"
#include "core/files.h"
#include "core/machine_wrapper.h"
#include "core/text.h"
#include "selection/disk_search.h"
#include "selection/file_types.h"
#include "testing/gui_driver.h"
#include "tests/wizard/check_tree_clicks.h"
#include "testing/recording_view.h"
#include "tests/collectors/sample_computer.h"
#include "ui/fltk_dialogs.h"
#include "wizard/program_page.h"
#include "wizard/result_tree_view.h"

namespace zq {
namespace {

// ---------------------------------------------------------------- helpers

using testing::clickRow;
using testing::rowNamed;
using Part = testing::RowPart;

size_t catalogueRow(std::string_view name) {
  for (size_t i = 0; i < kCatalogueSize; ++i) {
    if (programCatalogue()[i].name == name) return i;
  }
  return kCatalogueSize;
}

// ---------------------------------------------------------------- fixture

// The desktop's opener, played by the test.
class OpenerMachine : public MachineWrapper {
 public:
  using MachineWrapper::MachineWrapper;
  bool openDocument(std::u16string_view target) override {
    opened.emplace_back(target);
    return true;
  }
  std::vector<std::u16string> opened;
};

// Alice's computer; Z: (the host's root) is a network drive, so a search
// walks only her own drives.
SampleMachineRecipe alicesComputer() {
  SampleMachineRecipe recipe;
  recipe.drives = {{u'C', "drive_c", u""},
                   {u'D', "drive_d", u"hd"},
                   {u'E', "drive_e", u"cdrom"},
                   {u'Z', "/", u"network"}};
  SampleData more;
  more.name = "more documents";
  more.files = {{u"%USERPROFILE%\\Documents\\Taxes 2023.doc", "taxes", 0}};
  recipe.data.push_back(more);
  recipe.data.push_back(sampleWordProcessor());
  return recipe;
}

class SelectionWindows : public ::testing::Test {
 protected:
  void SetUp() override {
    ZQ_NEED_DISPLAY();
    ASSERT_TRUE(pc.ok());
    settings.checkedTypes = initialFileTypeChecks();
    window.end();
  }
  void show(std::string_view picture = {}) {
    window.position(40, 40);
    window.show();
    ASSERT_TRUE(gui::waitUntil([&] { return window.shown() && window.visible(); }));
    gui::settle();
    if (!picture.empty()) gui::saveScreenshot(&window, picture);
  }

  SampleComputer pc{alicesComputer()};
  FltkDialogs boxes{u"Quillo Transfer Prime"};
  ScopedDialogs scopedBoxes{boxes};
  Settings settings;
  Fl_Double_Window window{520, 420, "Quillo Transfer Prime"};
};

// ---------------------------------------------------------------- the dialog

TEST_F(SelectionWindows, TheDialogTicksAndUnticksProgramsOfTheCatalogue) {
  window.begin();
  ProgramPage page(10, 10, 500, 400, Edition::Transfer, desktopFileIcons());
  window.end();
  settings.selection[catalogueRow("Firefox")] = true;
  page.load(settings);
  show();

  std::vector<std::string> rows;
  Settings stored;
  ProgramSelection expected{};
  expected[catalogueRow("Word")] = true;
  {
    gui::DialogAnswer ok("Select Programs", "OK", [&](Fl_Window* w) {
      auto& dialog = *static_cast<Tselectprogramsform*>(w);
      CheckTree& list = dialog.programslist();
      for (NodeId id : list.model().rows()) rows.push_back(list.model().node(id).text);
      gui::saveScreenshot(w, "select-programs");
      // Word ticked (the list scrolls to it), Firefox unticked; a click on
      // a row's text changes nothing.
      clickRow(list, rowNamed(list, "Word"), Part::Box);
      clickRow(list, rowNamed(list, "Firefox"), Part::Box);
      clickRow(list, rowNamed(list, "Photos"), Part::Text);
    });
    gui::click(&page.addremoveprograms());
    ASSERT_EQ(ok.count(), 1);
    EXPECT_THAT(ok.texts(),
                ::testing::Contains("Select the programs and files you would like to transfer..."));
    ASSERT_EQ(rows.size(), 34u);
    for (size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(rows[i], programCatalogue()[i].name);

    page.store(stored);
    EXPECT_EQ(stored.selection, expected);
    ASSERT_EQ(page.programslist().rowCount(), 2);
    EXPECT_EQ(page.programslist().model().node(page.programslist().model().rows()[1]).text, "Word");
  }

  // Cancel leaves the selection as it was, whatever was ticked.
  gui::DialogAnswer cancel("Select Programs", "Cancel", [&](Fl_Window* w) {
    CheckTree& list = static_cast<Tselectprogramsform*>(w)->programslist();
    clickRow(list, rowNamed(list, "Access"), Part::Box);
    clickRow(list, rowNamed(list, "Word"), Part::Box);
  });
  gui::click(&page.addremoveprograms());
  ASSERT_EQ(cancel.count(), 1);
  page.store(stored);
  EXPECT_EQ(stored.selection, expected);
}

TEST_F(SelectionWindows, TheSuggestionOpensThePageWithTheNameEncoded) {
  OpenerMachine opener(pc.machine());
  ScopedMachine scoped(opener);
  Tselectprogramsform dialog(Edition::Backup);
  dialog.position(60, 60);
  dialog.show();
  ASSERT_TRUE(gui::waitUntil([&] { return dialog.visible(); }));
  gui::DialogAnswer typed("Suggest a Program", "OK",
                          [](Fl_Window*) { gui::typeText("Mail & Co"); });
  gui::click(&dialog.suggestprogram());
  ASSERT_EQ(typed.count(), 1);
  EXPECT_THAT(typed.texts(), ::testing::Contains("Please enter the program name you would like "
                                               "added to the list and click OK."));
  ASSERT_EQ(opener.opened.size(), 1u);
  EXPECT_EQ(opener.opened[0],
            u"https://www.mervantic.com/zarvobackupprime/"
            u"suggest.php?name=Mail%20%26%20Co");
  dialog.hide();
}

// ---------------------------------------------------------------- the program page

TEST_F(SelectionWindows, TheProgramPageShowsTheFocusedRowsPane) {
  window.begin();
  ProgramPage page(10, 10, 500, 400, Edition::Transfer, desktopFileIcons());
  window.end();
  settings.selection[catalogueRow("Word")] = true;
  settings.selection[catalogueRow("Firefox")] = true;
  page.load(settings);
  show();
  CheckTree& programs = page.programslist();
  ASSERT_EQ(programs.rowCount(), 3);
  const std::vector<NodeId> rows = programs.model().rows();
  EXPECT_EQ(programs.model().node(rows[0]).text, "Manual file selection (optional)...");
  EXPECT_EQ(programs.model().node(rows[0]).icon, -1);
  EXPECT_EQ(programs.model().node(rows[2]).icon, int(catalogueRow("Word")));

  // A program: its description above an empty file-type list without picture.
  clickRow(programs, rows[1]);
  EXPECT_TRUE(page.filetypeslabel().visible());
  EXPECT_STREQ(page.filetypeslabel().label(),
               "Quillo Transfer Prime will find and backup your Firefox "
               "bookmarks and settings "
               "automatically.");
  EXPECT_EQ(page.filetypeslist().rowCount(), 0);
  EXPECT_EQ(page.filetypeslist().background(), nullptr);
  EXPECT_FALSE(page.manualSelectionArea().visible());
  gui::saveScreenshot(&window, "program-page-description");

  // A file-type group: its types with their ticks over the watermark.
  clickRow(programs, rows[2]);
  EXPECT_FALSE(page.filetypeslabel().visible());
  CheckTree& types = page.filetypeslist();
  ASSERT_TRUE(types.visible());
  ASSERT_EQ(types.rowCount(), 7);
  EXPECT_EQ(types.model().node(types.model().rows()[4]).text,
            "HTML / Web Pages (*.html;*.htm;*.mht;*.mhtml)");
  EXPECT_NE(types.background(), nullptr);
  // A name too long for the list ends in an ellipsis and shows whole as the
  // tooltip of its row; a name that fits has none.
  int tx = 0, ty = 0;
  ASSERT_TRUE(types.textPosition(types.model().rows()[2], tx, ty));
  gui::moveTo(&window, tx, ty);
  EXPECT_EQ(types.rowTip(), "Word Macro-Enabled Documents (*.docm)");
  ASSERT_TRUE(types.textPosition(types.model().rows()[0], tx, ty));
  gui::moveTo(&window, tx, ty);
  EXPECT_EQ(types.rowTip(), "");
  gui::saveScreenshot(&window, "program-page-file-types");
  clickRow(types, types.model().rows()[4], Part::Box);
  clickRow(types, types.model().rows()[0], Part::Box);
  Settings stored;
  page.store(stored);
  EXPECT_EQ(stored.checkedTypes[catalogueRow("Word")],
            (std::vector<bool>{false, true, true, true, true, false, false}));

  // Row 0: the link until manual selection is enabled, then the tree.
  clickRow(programs, rows[0]);
  EXPECT_FALSE(types.visible());
  ASSERT_TRUE(page.manualSelectionArea().manualselectwarninglabel().visible());
  EXPECT_FALSE(page.manualSelectionArea().manualselection().visible());
  gui::saveScreenshot(&window, "program-page-manual-link");
  gui::click(&page.manualSelectionArea().manualselectwarninglabel());
  EXPECT_TRUE(page.manualSelectionArea().manualselection().visible());
  page.manualArea().store(stored);
  EXPECT_TRUE(stored.manualSelectionEnabled);
}

// ---------------------------------------------------------------- the manual tree

TEST_F(SelectionWindows, ManualTreeTicksFollowParentsAndChildren) {
  // A hidden file is listed like any other.
  const std::u16string docs = u"C:\\users\\alice\\Documents";
  std::string why;
  ASSERT_TRUE(replaceFileContents(docs + u"\\secret.txt", "s", why)) << why;
  ASSERT_TRUE(currentMachine().setAttributes(docs + u"\\secret.txt", kAttrHidden));
  ManualSelection selection;
  selection.check(u"D:\\Archive");  // ticked at an earlier start
  window.begin();
  ManualTree tree(10, 10, 500, 400, selection, desktopFileIcons());
  window.end();
  show();
  CheckTree& view = tree.tree();
  // Drives at the top, without boxes; the earlier tick shows on D:'s folder.
  ASSERT_GE(view.rowCount(), 3);
  EXPECT_EQ(view.model().node(view.model().rows()[0]).text, "Local Disk (C:)");
  EXPECT_EQ(view.model().node(view.model().rows()[0]).box, CheckBox::NoBox);
  EXPECT_EQ(view.model().node(view.model().rows()[2]).text, "CD Drive (E:)");

  // Open C:, users and alice with the expander, Documents with a double click.
  for (std::u16string path : {u"C:\\", u"C:\\users", u"C:\\users\\alice"}) {
    clickRow(view, tree.findNode(path), Part::Expander);
  }
  clickRow(view, tree.findNode(docs), Part::Text, true);
  const NodeId letter = tree.findNode(docs + u"\\Letter to Bob.doc");
  const NodeId secret = tree.findNode(docs + u"\\secret.txt");
  ASSERT_NE(letter, kNoNode);
  ASSERT_NE(secret, kNoNode);
  auto tick = [&](std::u16string_view path) { return view.model().node(tree.findNode(path)).tick; };

  // Ticking a folder ticks what lies in it; its parents become mixed.
  clickRow(view, tree.findNode(docs), Part::Box);
  EXPECT_EQ(tick(docs + u"\\secret.txt"), Tick::On);
  EXPECT_EQ(tick(u"C:\\users\\alice"), Tick::Mixed);
  EXPECT_EQ(tick(u"C:\\users"), Tick::Mixed);
  EXPECT_EQ(selection.items(), (std::vector<std::u16string>{docs, u"D:\\Archive"}));
  gui::saveScreenshot(&window, "manual-tree");

  // Unticking one file leaves the folder mixed and ticks its siblings.
  clickRow(view, letter, Part::Box);
  EXPECT_EQ(tick(docs), Tick::Mixed);
  const std::vector<std::u16string> items = selection.items();
  EXPECT_EQ(std::count(items.begin(), items.end(), docs + u"\\secret.txt"), 1);
  EXPECT_EQ(std::count(items.begin(), items.end(), docs), 0);
  EXPECT_EQ(std::count(items.begin(), items.end(), docs + u"\\Letter to Bob.doc"), 0);
  EXPECT_EQ(std::count(items.begin(), items.end(), u"D:\\Archive"), 1);

  // Ticking it again makes the folder whole; unticking the folder clears all.
  clickRow(view, letter, Part::Box);
  EXPECT_EQ(tick(docs), Tick::On);
  EXPECT_EQ(selection.items(), (std::vector<std::u16string>{docs, u"D:\\Archive"}));
  clickRow(view, tree.findNode(docs), Part::Box);
  EXPECT_EQ(tick(u"C:\\users"), Tick::Off);
  EXPECT_EQ(selection.items(), std::vector<std::u16string>{u"D:\\Archive"});
}

// A repeating timer that counts how often the window got to handle events.
void countTurn(void* turns) {
  ++*static_cast<int*>(turns);
  Fl::repeat_timeout(0.001, countTurn, turns);
}

TEST_F(SelectionWindows, AFolderOfFiftyThousandEntriesOpensWhileTheWindowGoesOn) {
  constexpr int kEntries = 50000;
  const std::string big = pc.prefix() + "/drive_c/Big";
  std::filesystem::create_directory(big);
  for (int i = 0; i < kEntries; ++i) {
    const int fd =
        ::open((big + "/file" + std::to_string(i) + ".txt").c_str(), O_CREAT | O_WRONLY, 0644);
    ASSERT_GE(fd, 0);
    ::close(fd);
  }
  ManualSelection selection;
  window.begin();
  ManualTree tree(10, 10, 500, 400, selection, desktopFileIcons());
  window.end();
  show();
  clickRow(tree.tree(), tree.findNode(u"C:\\"), Part::Expander);
  const NodeId folder = tree.findNode(u"C:\\Big");
  ASSERT_NE(folder, kNoNode);
  clickRow(tree.tree(), folder, Part::Box);  // ticked before its content is read
  clickRow(tree.tree(), folder, Part::Expander);
  // The folder is read and filled in slices, between other events.
  EXPECT_TRUE(tree.loading());
  EXPECT_LT(tree.tree().model().node(folder).children.size(), size_t(kEntries));
  int turns = 0;
  Fl::add_timeout(0.001, countTurn, &turns);
  ASSERT_TRUE(gui::waitUntil([&] { return !tree.loading(); }, std::chrono::seconds(60)));
  Fl::remove_timeout(countTurn, &turns);
  EXPECT_GE(turns, int(kEntries / ManualTree::kSlice));
  EXPECT_EQ(tree.tree().model().node(folder).children.size(), size_t(kEntries));
  // Entries added later carry the folder's tick.
  const CheckTreeModel& model = tree.tree().model();
  EXPECT_EQ(model.node(model.node(folder).children.back()).tick, Tick::On);
  EXPECT_EQ(selection.items(), std::vector<std::u16string>{u"C:\\Big"});
}

// ---------------------------------------------------------------- the result tree

TEST_F(SelectionWindows, ResultTreeTicksFollowTheResultModel) {
  ResultTree results;
  RecordingView view;
  DiskSearch search(results, u"*.doc;*.jpg", view);
  ASSERT_TRUE(search.searchFixedDrives());
  window.begin();
  ResultTreeView shown(10, 10, 500, 400, desktopFileIcons());
  window.end();
  shown.showTree(results);
  show();
  CheckTree& tree = shown.tree();
  // The drives are open, as the search leaves them.
  EXPECT_EQ(tree.model().node(tree.model().rows()[0]).text, "C:\\");
  EXPECT_EQ(tree.model().node(tree.model().rows()[0]).tick, Tick::Mixed);
  EXPECT_EQ(tree.model().node(tree.model().rows()[1]).text, "users");

  // Open the way to alice's documents.
  auto nodeAt = [&](std::initializer_list<std::u16string_view> names) {
    SearchNode* at = &results.root();
    for (std::u16string_view name : names) {
      SearchNode* child = at->firstChild;
      while (child && child->name != name) child = child->next;
      if (!child) return static_cast<SearchNode*>(nullptr);
      at = child;
    }
    return at;
  };
  SearchNode* documents = nodeAt({u"C:\\", u"users", u"alice", u"Documents"});
  SearchNode* letter = nodeAt({u"C:\\", u"users", u"alice", u"Documents", u"Letter to Bob.doc"});
  ASSERT_TRUE(documents && letter);
  for (SearchNode* folder : {documents->parent->parent, documents->parent, documents}) {
    clickRow(tree, shown.nodeOf(*folder), Part::Expander);
  }

  // Unticking a file leaves its folders mixed, up to the drive.
  clickRow(tree, shown.nodeOf(*letter), Part::Box);
  EXPECT_EQ(letter->state, CheckState::Unchecked);
  for (SearchNode* up = documents; up != &results.root(); up = up->parent) {
    EXPECT_EQ(up->state, CheckState::Mixed);
    EXPECT_EQ(tree.model().node(shown.nodeOf(*up)).tick, Tick::Mixed);
  }
  gui::saveScreenshot(&window, "result-tree");
  // Ticking the folder ticks every file below it again.
  clickRow(tree, shown.nodeOf(*documents), Part::Box);
  EXPECT_EQ(letter->state, CheckState::Checked);
  EXPECT_EQ(tree.model().node(shown.nodeOf(*letter)).tick, Tick::On);
  // Unticking the folder unticks its files; the drive stays mixed, never
  // plainly ticked.
  clickRow(tree, shown.nodeOf(*documents), Part::Box);
  EXPECT_EQ(letter->state, CheckState::Unchecked);
  EXPECT_NE(results.root().firstChild->state, CheckState::Checked);
}

}  // namespace
}  // namespace zq
