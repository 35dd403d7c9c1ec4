// X11 side of the tray icon: the system tray protocol (a dock request to the
// selection owner, XEmbed info on our window) and our own small icon window.
#include "ui/tray_icon.h"

#include <FL/Fl.H>
#include <FL/Fl_Window.H>
#include <FL/x.H>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "ui/icons.h"

namespace zq {

namespace {

constexpr long kSystemTrayRequestDock = 0;
constexpr unsigned long kXembedMapped = 1;
// How often the icon checks that its notification area is still there, and
// how long one may take to embed the icon before we minimise instead.
constexpr double kWatchSeconds = 0.25;
constexpr int kDockRounds = 8;
// Two clicks closer than this are a double click.
constexpr Time kDoubleClickMs = 400;
constexpr int kIconSize = 22;

// The tray icons alive, for the one FLTK event handler.
std::vector<TrayIcon*>& trayIcons() {
  static std::vector<TrayIcon*> icons;
  return icons;
}

Atom atom(const char* name) { return XInternAtom(fl_display, name, False); }

Window trayOwner() {
  const std::string name = "_NET_SYSTEM_TRAY_S" + std::to_string(fl_screen);
  return XGetSelectionOwner(fl_display, atom(name.c_str()));
}

// Channel value of a pixel for a visual's colour mask.
unsigned long channel(unsigned char value, unsigned long mask) {
  if (mask == 0) return 0;
  int shift = 0;
  while (!(mask & 1)) mask >>= 1, ++shift;
  return (static_cast<unsigned long>(value) * mask / 255) << shift;
}

}  // namespace

struct TrayIcon::Icon {
  Window window = 0;
  Window tray = 0;
  bool embedded = false;
  int rounds = 0;  // watch rounds since the dock request
  Time lastClick = 0;

  // Draws the program icon, scaled to the window, over the tray's own
  // background (shown through where the icon is transparent).
  void draw() {
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(fl_display, window, &attributes)) return;
    const int size = std::max(8, std::min(attributes.width, attributes.height));
    const auto picture = programIconImage(size);
    const auto* rgba = reinterpret_cast<const unsigned char*>(picture->data()[0]);
    Visual* visual = attributes.visual;
    XImage* image = XCreateImage(fl_display, visual, attributes.depth, ZPixmap, 0, nullptr, size,
                                 size, 32, 0);
    if (image == nullptr) return;
    image->data = static_cast<char*>(std::calloc(image->bytes_per_line, size));
    std::vector<char> maskBits(((size + 7) / 8) * size, 0);
    for (int y = 0; y < size; ++y) {
      for (int x = 0; x < size; ++x) {
        const unsigned char* p = rgba + (y * size + x) * 4;
        XPutPixel(image, x, y,
                  channel(p[0], visual->red_mask) | channel(p[1], visual->green_mask) |
                      channel(p[2], visual->blue_mask));
        if (p[3] >= 128) maskBits[y * ((size + 7) / 8) + x / 8] |= char(1 << (x % 8));
      }
    }
    Pixmap mask = XCreateBitmapFromData(fl_display, window, maskBits.data(), size, size);
    GC gc = XCreateGC(fl_display, window, 0, nullptr);
    const int left = (attributes.width - size) / 2, top = (attributes.height - size) / 2;
    XClearWindow(fl_display, window);
    XSetClipMask(fl_display, gc, mask);
    XSetClipOrigin(fl_display, gc, left, top);
    XPutImage(fl_display, window, gc, image, 0, 0, left, top, size, size);
    XFreeGC(fl_display, gc);
    XFreePixmap(fl_display, mask);
    XDestroyImage(image);  // frees the pixels too
  }

  // Our window may already be gone with a notification area that went away
  // (it was inside it), so errors of this request are ignored. The tray's
  // own window is left alone.
  ~Icon() {
    if (window == 0) return;
    XSync(fl_display, False);
    auto previous = XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    XDestroyWindow(fl_display, window);
    XSync(fl_display, False);
    XSetErrorHandler(previous);
  }
};

TrayIcon::TrayIcon() { trayIcons().push_back(this); }

TrayIcon::~TrayIcon() {
  Fl::remove_timeout(&TrayIcon::onWatch, this);
  icon_.reset();
  auto& icons = trayIcons();
  icons.erase(std::remove(icons.begin(), icons.end(), this), icons.end());
  if (icons.empty()) Fl::remove_handler(&TrayIcon::onXEvent);
}

bool TrayIcon::notificationAreaPresent() {
  fl_open_display();
  return trayOwner() != 0;
}

unsigned long TrayIcon::iconWindow() const { return icon_ ? icon_->window : 0; }

bool TrayIcon::embedded() const { return icon_ && icon_->embedded; }

void TrayIcon::hideToTray(Fl_Window* window, const std::string& tip) {
  if (state_ != State::Normal || window == nullptr) return;
  window_ = window;
  fl_open_display();
  const Window tray = trayOwner();
  if (tray == 0) {
    state_ = State::Minimised;
    window->iconize();
    return;
  }

  auto icon = std::make_unique<Icon>();
  icon->tray = tray;
  XSetWindowAttributes attributes;
  attributes.background_pixmap = ParentRelative;
  attributes.event_mask = ExposureMask | StructureNotifyMask | ButtonPressMask;
  icon->window = XCreateWindow(fl_display, RootWindow(fl_display, fl_screen), 0, 0, kIconSize,
                               kIconSize, 0, CopyFromParent, InputOutput, CopyFromParent,
                               CWBackPixmap | CWEventMask, &attributes);
  XStoreName(fl_display, icon->window, tip.c_str());
  // The notification area gives the icon the size it asks for.
  XSizeHints hints{};
  hints.flags = PMinSize | PBaseSize;
  hints.min_width = hints.base_width = kIconSize;
  hints.min_height = hints.base_height = kIconSize;
  XSetWMNormalHints(fl_display, icon->window, &hints);
  XChangeProperty(fl_display, icon->window, atom("_NET_WM_NAME"), atom("UTF8_STRING"), 8,
                  PropModeReplace, reinterpret_cast<const unsigned char*>(tip.data()),
                  static_cast<int>(tip.size()));
  const unsigned long info[2] = {0, kXembedMapped};  // XEmbed version 0, map me
  XChangeProperty(fl_display, icon->window, atom("_XEMBED_INFO"), atom("_XEMBED_INFO"), 32,
                  PropModeReplace, reinterpret_cast<const unsigned char*>(info), 2);
  // Told when the notification area goes away, so the window never stays
  // hidden without a way back.
  XSelectInput(fl_display, tray, StructureNotifyMask);

  XEvent dock{};
  dock.xclient.type = ClientMessage;
  dock.xclient.window = tray;
  dock.xclient.message_type = atom("_NET_SYSTEM_TRAY_OPCODE");
  dock.xclient.format = 32;
  dock.xclient.data.l[0] = CurrentTime;
  dock.xclient.data.l[1] = kSystemTrayRequestDock;
  dock.xclient.data.l[2] = static_cast<long>(icon->window);
  XSendEvent(fl_display, tray, False, NoEventMask, &dock);
  XFlush(fl_display);

  icon_ = std::move(icon);
  Fl::remove_handler(&TrayIcon::onXEvent);
  Fl::add_handler(&TrayIcon::onXEvent);
  Fl::add_timeout(kWatchSeconds, &TrayIcon::onWatch, this);
  state_ = State::InTray;
  window->hide();
}

void TrayIcon::restore() {
  if (state_ == State::Normal) return;
  Fl::remove_timeout(&TrayIcon::onWatch, this);
  icon_.reset();
  state_ = State::Normal;
  if (window_ != nullptr) window_->show();
}

void TrayIcon::fallBackToMinimised() {
  Fl::remove_timeout(&TrayIcon::onWatch, this);
  icon_.reset();
  state_ = State::Minimised;
  if (window_ != nullptr) {
    window_->show();
    window_->iconize();
  }
}

void TrayIcon::onWatch(void* data) {
  auto* self = static_cast<TrayIcon*>(data);
  if (self->state_ != State::InTray || !self->icon_) return;
  Icon& icon = *self->icon_;
  if (trayOwner() != icon.tray) {
    self->restoredByIcon();  // the notification area went away
    return;
  }
  if (!icon.embedded && ++icon.rounds >= kDockRounds) {
    self->fallBackToMinimised();  // it never took the icon
    return;
  }
  Fl::repeat_timeout(kWatchSeconds, &TrayIcon::onWatch, self);
}

void TrayIcon::restoredByIcon() {
  restore();
  if (onRestored_) onRestored_();
}

int TrayIcon::onXEvent(int event) {
  // FLTK hands events of windows it does not know to its handlers as 0.
  if (event != 0 || fl_xevent == nullptr) return 0;
  const std::vector<TrayIcon*> icons = trayIcons();  // restoring may change the list
  for (TrayIcon* icon : icons) icon->handle(fl_xevent);
  return 0;
}

void TrayIcon::handle(const void* data) {
  const XEvent& event = *static_cast<const XEvent*>(data);
  if (!icon_) return;
  if (event.xany.window == icon_->tray && event.type == DestroyNotify) {
    restoredByIcon();  // the notification area went away with our icon
    return;
  }
  if (event.xany.window != icon_->window) return;
  switch (event.type) {
    case ReparentNotify:
      if (event.xreparent.parent != RootWindow(fl_display, fl_screen)) {
        icon_->embedded = true;
      } else if (icon_->embedded) {
        restoredByIcon();  // handed back to the desktop: the notification area went away
        return;
      }
      break;
    case DestroyNotify:
      icon_->window = 0;  // destroyed with a notification area that went away
      restoredByIcon();
      return;
    case Expose:
      if (event.xexpose.count == 0) icon_->draw();
      break;
    case ConfigureNotify:
      icon_->draw();
      break;
    case ButtonPress:
      if (event.xbutton.button != Button1) break;
      if (icon_->lastClick != 0 && event.xbutton.time - icon_->lastClick <= kDoubleClickMs) {
        restoredByIcon();
        return;
      }
      icon_->lastClick = event.xbutton.time;
      break;
    default:
      break;
  }
}

}  // namespace zq
