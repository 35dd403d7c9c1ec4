// The windows for choosing what to carry, driven with real mouse events on
// a virtual display: the "Select Programs" dialog, the program page's two
// panes, the manual selection tree and the search result tree.
#include <gtest/gtest.h>

#include <FL/Fl.H>
#include <FL/Fl_Double_Window.H>
#include <FL/x.H>

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>

#include "core/dialogs.h"
#include "core/machine_wrapper.h"
#include "core/text.h"
#include "selection/disk_search.h"
#include "selection/file_types.h"
#include "testing/recording_view.h"
#include "tests/collectors/sample_computer.h"
#include "wizard/program_page.h"
#include "wizard/result_tree_view.h"

namespace zq {
namespace {

// ---------------------------------------------------------------- display

// A virtual display for the whole test program, started once.
class VirtualDisplay : public ::testing::Environment {
 public:
  void SetUp() override {
    // A display number of our own: -displayfd reports when it is ready.
    for (int attempt = 0; attempt < 10 && !fl_display; ++attempt) {
      const int number = 300 + (::getpid() * 7 + attempt * 37) % 600;
      int fds[2];
      ASSERT_EQ(::pipe(fds), 0);
      pid_ = ::fork();
      if (pid_ == 0) {
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);  // gone with the test, however it ends
        ::close(fds[0]);
        const int devnull = ::open("/dev/null", O_WRONLY);
        ::dup2(devnull, 2);
        const std::string display = ":" + std::to_string(number), fd = std::to_string(fds[1]);
        ::execlp("Xvfb", "Xvfb", display.c_str(), "-displayfd", fd.c_str(), "-screen", "0",
                 "1024x768x24", "-nolisten", "tcp", static_cast<char*>(nullptr));
        ::_exit(127);
      }
      ::close(fds[1]);
      char buffer[16] = {};
      const ssize_t n = ::read(fds[0], buffer, sizeof buffer - 1);
      ::close(fds[0]);
      if (n > 0) {
        ::setenv("DISPLAY", (":" + std::to_string(number)).c_str(), 1);
        if (Display* d = XOpenDisplay(nullptr)) {
          fl_open_display(d);
          return;
        }
      }
      TearDown();
    }
    FAIL() << "no virtual display";
  }
  void TearDown() override {
    if (pid_ > 0) {
      ::kill(pid_, SIGTERM);
      ::waitpid(pid_, nullptr, 0);
      pid_ = -1;
    }
  }

 private:
  pid_t pid_ = -1;
};

const auto* const kDisplay = ::testing::AddGlobalTestEnvironment(new VirtualDisplay);

// Handles events until `done` holds (or two seconds pass).
bool pumpUntil(const std::function<bool()>& done) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    Fl::wait(0.01);
  }
  return true;
}

void settle() {
  Fl::flush();
  XSync(fl_display, False);
  for (int i = 0; i < 5; ++i) Fl::wait(0.01);
}

// Screen position of a point given in a window's coordinates.
std::string at(Fl_Window& window, int x, int y) {
  return std::to_string(window.x_root() + x) + " " + std::to_string(window.y_root() + y);
}

// A real click, through the display server.
void clickAt(Fl_Window& window, int x, int y, bool twice = false) {
  settle();
  const std::string command = "xdotool mousemove " + at(window, x, y) + " click " +
                              (twice ? "--repeat 2 " : "") + "1";
  ASSERT_EQ(std::system(command.c_str()), 0);
  settle();
}

// Clicks that run while a modal loop waits: started now, done by the
// display server a moment later.
void clickLater(const std::vector<std::string>& points) {
  std::string command = "(sleep 0.3";
  for (const std::string& p : points) command += "; xdotool mousemove " + p + " click 1; sleep 0.1";
  command += ") &";
  ASSERT_EQ(std::system(command.c_str()), 0);
}

void clickWidget(Fl_Widget& w) {
  clickAt(*w.window(), w.x() + w.w() / 2, w.y() + w.h() / 2);
}

enum class Part { Box, Text, Expander };
void clickRow(CheckTree& tree, NodeId id, Part part = Part::Text, bool twice = false) {
  int x = 0, y = 0;
  const bool shown = part == Part::Box        ? tree.boxPosition(id, x, y)
                     : part == Part::Expander ? tree.expanderPosition(id, x, y)
                                              : tree.textPosition(id, x, y);
  ASSERT_TRUE(shown) << tree.model().node(id).text;
  clickAt(*tree.window(), x, y, twice);
}

NodeId rowNamed(CheckTree& tree, const std::string& text) {
  for (NodeId id : tree.model().rows()) {
    if (tree.model().node(id).text == text) return id;
  }
  return kNoNode;
}

size_t catalogueRow(std::string_view name) {
  for (size_t i = 0; i < kCatalogueSize; ++i) {
    if (programCatalogue()[i].name == name) return i;
  }
  return kCatalogueSize;
}

// ---------------------------------------------------------------- fixture

// The desktop's opener and the input box, played by the test.
class OpenerMachine : public MachineWrapper {
 public:
  using MachineWrapper::MachineWrapper;
  bool openDocument(std::u16string_view target) override {
    opened.emplace_back(target);
    return true;
  }
  std::vector<std::u16string> opened;
};

class TypedAnswer : public Dialogs {
 public:
  std::u16string answer;
  std::u16string caption, prompt;
  bool message(void*, MessageKind, std::u16string_view, std::u16string_view) override {
    return true;
  }
  bool input(void*, std::u16string_view c, std::u16string_view p, std::u16string& text) override {
    caption = c;
    prompt = p;
    text = answer;
    return true;
  }
};

class SelectionWindows : public ::testing::Test {
 protected:
  SelectionWindows() {
    settings.checkedTypes = initialFileTypeChecks();
    window.end();
  }
  // Where a widget of the dialog will be once it opens centred on the window.
  std::string onDialog(Fl_Window& dialog, Fl_Widget& w) {
    return std::to_string(window.x_root() + (window.w() - dialog.w()) / 2 + w.x() + w.w() / 2) +
           " " +
           std::to_string(window.y_root() + (window.h() - dialog.h()) / 2 + w.y() + w.h() / 2);
  }
  // A modal run that cannot hang the test: closed after ten seconds.
  bool runModal(Tselectprogramsform& dialog) {
    Fl::add_timeout(10.0, closeDialog, &dialog);
    const bool ok = dialog.runModal(&window);
    Fl::remove_timeout(closeDialog, &dialog);
    return ok;
  }
  static void closeDialog(void* dialog) { static_cast<Fl_Window*>(dialog)->hide(); }

  void show() {
    window.position(40, 40);
    window.show();
    ASSERT_TRUE(pumpUntil([&] { return window.shown() && window.visible(); }));
    settle();
  }

  SampleComputer pc;
  Settings settings;
  Fl_Double_Window window{520, 420, "test"};
};

// ---------------------------------------------------------------- tests

TEST_F(SelectionWindows, TheDialogTicksAndUntick) {
  Tselectprogramsform dialog(Edition::Transfer);
  ProgramSelection selection{};
  selection[catalogueRow("Firefox")] = true;
  dialog.setSelection(selection);
  dialog.position(60, 60);
  dialog.show();
  ASSERT_TRUE(pumpUntil([&] { return dialog.visible(); }));
  settle();
  EXPECT_STREQ(dialog.child(0)->label(),
               "Select the programs and files you would like to transfer...");
  CheckTree& list = dialog.programslist();
  ASSERT_EQ(list.rowCount(), 34);
  EXPECT_EQ(list.model().node(list.model().rows()[0]).text, "Access");
  EXPECT_EQ(list.model().node(list.model().rows()[33]).text, "Yahoo Messenger");

  // Tick Word (far down: the list scrolls to it), untick Firefox, then OK.
  const NodeId word = rowNamed(list, "Word");
  const NodeId firefox = rowNamed(list, "Firefox");
  clickRow(list, word, Part::Box);
  EXPECT_EQ(list.model().node(word).tick, Tick::On);
  clickRow(list, firefox, Part::Box);
  EXPECT_EQ(list.model().node(firefox).tick, Tick::Off);
  dialog.hide();

  // Run modally as the page does, centred on its window: OK takes the
  // ticks, Cancel leaves them.
  show();
  clickLater({onDialog(dialog, dialog.okButton())});
  ASSERT_TRUE(runModal(dialog));
  ProgramSelection expected{};
  expected[catalogueRow("Word")] = true;
  EXPECT_EQ(dialog.checkedRows(), expected);

  dialog.setSelection(selection);
  clickLater({onDialog(dialog, dialog.cancelButton())});
  EXPECT_FALSE(runModal(dialog));
}

TEST_F(SelectionWindows, TheSuggestionOpensThePageWithTheNameEncoded) {
  OpenerMachine opener(pc.machine());
  ScopedMachine scoped(opener);
  TypedAnswer typed;
  typed.answer = u"Mail & Co";
  ScopedDialogs dialogs(typed);
  Tselectprogramsform dialog(Edition::Backup);
  dialog.position(60, 60);
  dialog.show();
  ASSERT_TRUE(pumpUntil([&] { return dialog.visible(); }));
  clickWidget(dialog.suggestprogram());
  EXPECT_EQ(typed.caption, u"Suggest a Program");
  EXPECT_EQ(typed.prompt,
            u"Please enter the program name you would like added to the list and click OK.");
  ASSERT_EQ(opener.opened.size(), 1u);
  EXPECT_EQ(opener.opened[0],
            u"https://www.mervantic.com/zarvobackupprime/suggest.php?name=Mail%20%26%20Co");
  dialog.hide();
}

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
  EXPECT_EQ(programs.model().node(programs.model().rows()[0]).text,
            "Manual file selection (optional)...");
  EXPECT_EQ(programs.model().node(programs.model().rows()[0]).icon, -1);
  EXPECT_EQ(programs.model().node(programs.model().rows()[2]).icon, int(catalogueRow("Word")));

  // A program: its description, an empty file-type list without picture.
  clickRow(programs, programs.model().rows()[1]);
  EXPECT_TRUE(page.filetypeslabel().visible());
  EXPECT_STREQ(page.filetypeslabel().label(),
               "Quillo Transfer Prime will find and backup your Firefox bookmarks and settings "
               "automatically.");
  EXPECT_EQ(page.filetypeslist().rowCount(), 0);
  EXPECT_FALSE(page.manualArea().visible());

  // A file-type group: its types with their ticks over the watermark.
  clickRow(programs, programs.model().rows()[2]);
  EXPECT_FALSE(page.filetypeslabel().visible());
  CheckTree& types = page.filetypeslist();
  ASSERT_TRUE(types.visible());
  ASSERT_EQ(types.rowCount(), 7);
  EXPECT_EQ(types.model().node(types.model().rows()[4]).text,
            "HTML / Web Pages (*.html;*.htm;*.mht;*.mhtml)");
  EXPECT_NE(types.background(), nullptr);
  const NodeId html = types.model().rows()[4], word = types.model().rows()[0];
  clickRow(types, html, Part::Box);
  clickRow(types, word, Part::Box);
  Settings stored;
  page.store(stored);
  const std::vector<bool>& flags = stored.checkedTypes[catalogueRow("Word")];
  EXPECT_EQ(flags, (std::vector<bool>{false, true, true, true, true, false, false}));

  // Row 0: the link first; a click on it enables the tree.
  clickRow(programs, programs.model().rows()[0]);
  EXPECT_FALSE(types.visible());
  ASSERT_TRUE(page.manualArea().manualselectwarninglabel().visible());
  EXPECT_FALSE(page.manualArea().manualselection().visible());
  clickWidget(page.manualArea().manualselectwarninglabel());
  EXPECT_TRUE(page.manualArea().manualselection().visible());
  page.store(stored);
  EXPECT_TRUE(stored.manualSelectionEnabled);
}

TEST_F(SelectionWindows, AnEmptySelectionOpensTheDialogByItself) {
  window.begin();
  ProgramPage page(10, 10, 500, 400, Edition::Backup, desktopFileIcons());
  window.end();
  page.load(settings);
  show();
  // The dialog appears centred on the window: tick Photos, then OK.
  Tselectprogramsform& dialog = page.dialog();
  CheckTree& list = dialog.programslist();
  dialog.setSelection({});
  int bx = 0, by = 0;
  ASSERT_TRUE(list.boxPosition(rowNamed(list, "Photos"), bx, by));
  const int dx = window.x_root() + (window.w() - dialog.w()) / 2;
  const int dy = window.y_root() + (window.h() - dialog.h()) / 2;
  clickLater({std::to_string(dx + bx) + " " + std::to_string(dy + by),
              onDialog(dialog, dialog.okButton())});
  Fl::add_timeout(10.0, closeDialog, &dialog);
  page.entered();
  Fl::remove_timeout(closeDialog, &dialog);
  Settings stored;
  page.store(stored);
  ProgramSelection expected{};
  expected[catalogueRow("Photos")] = true;
  EXPECT_EQ(stored.selection, expected);
  EXPECT_EQ(page.programslist().rowCount(), 2);
}

}  // namespace
}  // namespace zq
