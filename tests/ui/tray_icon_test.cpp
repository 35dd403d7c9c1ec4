#include "ui/tray_icon.h"

#include <gtest/gtest.h>

#include <FL/Fl.H>
#include <FL/Fl_Window.H>
#include <FL/x.H>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "testing/gui_driver.h"
#include "testing/run_program.h"

extern char** environ;

namespace zq {
namespace {

// Debian's trayer as the desktop's notification area, for as long as this
// object lives.
class NotificationArea {
 public:
  NotificationArea() {
    const char* argv[] = {"trayer", "--edge", "top", "--align", "right", "--widthtype", "pixel",
                          "--width", "120", "--height", "26", nullptr};
    if (posix_spawnp(&pid_, "trayer", nullptr, nullptr, const_cast<char**>(argv), environ) != 0)
      pid_ = -1;
  }
  ~NotificationArea() { stop(); }
  void stop() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    ::waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }
  bool started() const { return pid_ > 0; }

 private:
  pid_t pid_ = -1;
};

// A double click of the mouse on an X window, made by the X server itself
// (XTest, through xdotool) as a person's would be.
void doubleClickWindow(unsigned long window) {
  const ProgramRun run = runProgram({"/usr/bin/xdotool", "mousemove", "--window",
                                     std::to_string(window), "6", "6", "click", "--repeat", "2",
                                     "--delay", "80", "1"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
}

TEST(TrayIcon, HidesToTheNotificationAreaOrMinimisesWhereThereIsNone) {
  ZQ_NEED_DISPLAY();
  Fl_Window window(300, 200, "Quillo Transfer Prime 3.2");
  window.end();
  window.show();
  gui::settle();
  TrayIcon tray;
  int restored = 0;
  tray.onRestored([&] { ++restored; });

  // Without a notification area the window is minimised and comes back.
  if (TrayIcon::notificationAreaPresent()) {
    GTEST_SKIP() << "this desktop already has a notification area";
  }
  tray.hideToTray(&window, "Quillo Transfer Prime");
  EXPECT_EQ(tray.state(), TrayIcon::State::Minimised);
  EXPECT_EQ(tray.iconWindow(), 0u);
  tray.restore();
  EXPECT_EQ(tray.state(), TrayIcon::State::Normal);
  EXPECT_TRUE(window.shown());

  // With one, the window hides to an icon there; a double click on the
  // icon brings it back and the icon goes.
  NotificationArea area;
  ASSERT_TRUE(area.started());
  ASSERT_TRUE(gui::waitUntil([] { return TrayIcon::notificationAreaPresent(); }));
  tray.hideToTray(&window, "Quillo Transfer Prime");
  EXPECT_EQ(tray.state(), TrayIcon::State::InTray);
  EXPECT_FALSE(window.shown());
  ASSERT_TRUE(gui::waitUntil([&] { return tray.embedded(); }));
  gui::settle();
  doubleClickWindow(tray.iconWindow());
  EXPECT_TRUE(gui::waitUntil([&] { return tray.state() == TrayIcon::State::Normal; }));
  EXPECT_TRUE(window.shown());
  EXPECT_EQ(tray.iconWindow(), 0u);
  EXPECT_EQ(restored, 1);

  // A notification area that goes away gives the window back at once.
  tray.hideToTray(&window, "Quillo Transfer Prime");
  ASSERT_TRUE(gui::waitUntil([&] { return tray.embedded(); }));
  area.stop();
  EXPECT_TRUE(gui::waitUntil([&] { return tray.state() == TrayIcon::State::Normal; }));
  EXPECT_TRUE(window.shown());
  EXPECT_EQ(restored, 2);
}

}  // namespace
}  // namespace zq
