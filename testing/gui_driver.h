// Driving windows in tests the way a person does: real mouse and key events
// through FLTK's own event handling, so a disabled or hidden widget ignores a
// click and a modal dialog keeps other windows from getting one.
//
//   TEST(MyWindow, SaysHello) {
//     ZQ_NEED_DISPLAY();
//     MyWindow window;
//     window.show();
//     gui::DialogAnswer confirm("Confirm", "Yes");   // answers a box when it opens
//     gui::click(gui::findWidget(&window, "Cancel"));
//     EXPECT_EQ(confirm.count(), 1);
//     EXPECT_THAT(confirm.texts(), Contains("Are you sure?"));
//     gui::saveScreenshot(&window, "my-window");
//   }
//
// Window tests run under Xvfb (scripts/test.sh starts it). Without a display
// they are skipped, unless ZQ_REQUIRE_DISPLAY=1 says one must be there.
#pragma once

#include <FL/Enumerations.H>

#include <chrono>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class Fl_Widget;
class Fl_Group;
class Fl_Window;
class Fl_Tree;
class Fl_Tree_Item;

namespace zq::gui {

// Opens the X display for FLTK once and applies the programs' look. False
// when there is no display to open.
bool openDisplay();
// True when ZQ_REQUIRE_DISPLAY=1: a missing display fails a window test.
bool displayRequired();

// ---------------------------------------------------------------- finding

// The first shown window whose caption is `caption`; null when none.
Fl_Window* findWindow(std::string_view caption);
// The first widget inside `root` (any depth, visible or not) whose label is
// `label`, ignoring the '&' that marks a shortcut letter; null when none.
Fl_Widget* findWidget(Fl_Group* root, std::string_view label);
// The labels (and the values of inputs) of every visible widget inside
// `root`, in drawing order, '&' markers removed: what a person can read.
std::vector<std::string> texts(Fl_Group* root);

// ---------------------------------------------------------------- events

// Presses and releases the left button at the centre of `widget`.
void click(Fl_Widget* widget);
void doubleClick(Fl_Widget* widget);
// At a point of `window` (window coordinates).
void clickAt(Fl_Window* window, int x, int y, int clicks = 1);
// Moves the pointer to a point of the window, without a button down.
void moveTo(Fl_Window* window, int x, int y);
// A key (FL_Enter, FL_Escape, FL_Tab, 'a', ...) with modifiers (FL_CTRL, ...)
// to the window that has the keyboard focus.
void pressKey(int key, int state = 0);
// Types UTF-8 text into the focused widget, one character at a time.
void typeText(std::string_view text);
// Clicks into an input, selects all of it and types `text` over it.
void replaceText(Fl_Widget* input, std::string_view text);

// Scrolls a tree item into view and clicks its label (which selects it and
// gives it the focus); `clicks` 2 for a double click.
void clickItem(Fl_Tree* tree, Fl_Tree_Item* item, int clicks = 1);
// The child of `parent` labelled `label`; null when none.
Fl_Tree_Item* childItem(Fl_Tree_Item* parent, std::string_view label);

// Handles events until `done` is true or the timeout passes; true when done.
bool waitUntil(const std::function<bool()>& done,
               std::chrono::milliseconds timeout = std::chrono::seconds(10));
// Handles what is pending and draws every window.
void settle();

// Answers every dialog with the caption `caption` that opens while this
// object lives: runs `before` on it (to type into it, or take a picture),
// records its texts, then clicks the button labelled `button`. The dialog
// may be modal: it is answered from inside its own loop.
class DialogAnswer {
 public:
  DialogAnswer(std::string caption, std::string button,
               std::function<void(Fl_Window*)> before = {});
  ~DialogAnswer();
  DialogAnswer(const DialogAnswer&) = delete;
  DialogAnswer& operator=(const DialogAnswer&) = delete;

  int count() const { return count_; }
  // The texts of the last dialog answered.
  const std::vector<std::string>& texts() const { return texts_; }

 private:
  static void poll(void* self);

  std::string caption_;
  std::string button_;
  std::function<void(Fl_Window*)> before_;
  int count_ = 0;
  std::vector<std::string> texts_;
};

// ---------------------------------------------------------------- pictures

// Draws `window` into a picture and writes it as a PNG file. True on success.
bool writeScreenshot(Fl_Window* window, const std::string& path);
// Writes <name>.png into $ZQ_SCREENSHOTS_DIR when that is set (by
// scripts/screenshots.sh); does nothing otherwise.
void saveScreenshot(Fl_Window* window, std::string_view name);

}  // namespace zq::gui

// Skips a window test when there is no display (run by hand without X), or
// fails it when ZQ_REQUIRE_DISPLAY=1 (the test script, which starts Xvfb).
#define ZQ_NEED_DISPLAY()                                                        \
  do {                                                                           \
    if (!::zq::gui::openDisplay()) {                                             \
      if (::zq::gui::displayRequired()) FAIL() << "no X display";                \
      GTEST_SKIP() << "no X display: run it under xvfb-run or scripts/test.sh"; \
    }                                                                            \
  } while (false)
