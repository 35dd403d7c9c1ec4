#include "ui/look.h"

#include <FL/Fl.H>
#include <FL/Fl_Window.H>

#include "ui/icons.h"

namespace zq::look {

void applyLook() {
  Fl::scheme("gtk+");
  Fl::background(0xF0, 0xF0, 0xF0);
  Fl::background2(0xFF, 0xFF, 0xFF);
  Fl::foreground(0x20, 0x20, 0x20);
  Fl::set_color(FL_SELECTION_COLOR, kSelection);
  FL_NORMAL_SIZE = kFontSize;
  // The window manager keeps its own copy of the icon; ours lives for the
  // whole program.
  static const auto icon = programIconImage(48);
  Fl_Window::default_icon(icon.get());
}

}  // namespace zq::look
