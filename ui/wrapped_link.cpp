#include "ui/wrapped_link.h"

#include <FL/Fl.H>
#include <FL/Fl_Window.H>
#include <FL/fl_draw.H>

#include <string>

namespace zq {

WrappedLink::WrappedLink(int x, int y, int w, int h, const char* text) : Fl_Box(x, y, w, h) {
  box(FL_NO_BOX);
  if (text) copy_label(text);
  labelcolor(fl_rgb_color(0, 0, 238));
  labelsize(12);
}

void WrappedLink::draw() {
  if (!label()) return;
  fl_font(labelfont(), labelsize());
  fl_color(active_r() ? labelcolor() : FL_INACTIVE_COLOR);
  const int lineHeight = fl_height() + 1;
  int ly = y() + fl_height() - fl_descent();
  // Word-wraps by hand so each line can be underlined.
  const std::string text = label();
  size_t start = 0;
  while (start < text.size()) {
    size_t end = start, fit = start;
    while (end <= text.size()) {
      const size_t space = text.find(' ', end);
      const size_t next = space == std::string::npos ? text.size() : space;
      if (fl_width(text.c_str() + start, static_cast<int>(next - start)) > w() && fit > start) {
        break;
      }
      fit = next;
      end = next + 1;
    }
    const int n = static_cast<int>(fit - start);
    fl_draw(text.c_str() + start, n, x(), ly);
    fl_xyline(x(), ly + 1, x() + static_cast<int>(fl_width(text.c_str() + start, n)));
    ly += lineHeight;
    start = fit;
    while (start < text.size() && text[start] == ' ') ++start;
  }
}

int WrappedLink::handle(int event) {
  switch (event) {
    case FL_ENTER:
      if (window()) window()->cursor(FL_CURSOR_HAND);
      return 1;
    case FL_LEAVE:
      if (window()) window()->cursor(FL_CURSOR_DEFAULT);
      return 1;
    case FL_PUSH:
      return 1;
    case FL_RELEASE:
      if (Fl::event_inside(this)) do_callback();
      return 1;
    default:
      return Fl_Box::handle(event);
  }
}

}  // namespace zq
