// The "Minimize to System Tray" button's work: the window hides to an icon
// in the desktop's notification area (the freedesktop system tray: the owner
// of the _NET_SYSTEM_TRAY_S<screen> selection embeds our icon window), and a
// double click on the icon brings it back. A desktop without a notification
// area gets the window minimised instead. Work in the window goes on either
// way; the program brings the window back itself when the work ends.
#pragma once

#include <functional>
#include <memory>
#include <string>

class Fl_Window;

namespace zq {

class TrayIcon {
 public:
  enum class State {
    Normal,     // the window is shown
    InTray,     // hidden, our icon in the notification area
    Minimised,  // minimised: there is no notification area
  };

  TrayIcon();
  ~TrayIcon();
  TrayIcon(const TrayIcon&) = delete;
  TrayIcon& operator=(const TrayIcon&) = delete;

  // True when the desktop has a notification area that takes icons.
  static bool notificationAreaPresent();

  // Hides `window` to the notification area, or minimises it where there is
  // none. `tip` names the icon (the program's title).
  void hideToTray(Fl_Window* window, const std::string& tip);
  // Shows the window again and removes the icon; nothing when Normal.
  void restore();
  State state() const { return state_; }
  // Called after the icon has brought the window back (double click, or the
  // notification area went away).
  void onRestored(std::function<void()> call) { onRestored_ = std::move(call); }

  // The icon's X window (0 when there is none) and whether the notification
  // area has taken it in; for tests.
  unsigned long iconWindow() const;
  bool embedded() const;

 private:
  struct Icon;
  static int onXEvent(int event);
  static void onWatch(void* self);
  void handle(const void* xevent);
  void restoredByIcon();
  void fallBackToMinimised();

  Fl_Window* window_ = nullptr;
  State state_ = State::Normal;
  std::unique_ptr<Icon> icon_;
  std::function<void()> onRestored_;
};

}  // namespace zq
