#include "ui/text_box.h"

#include <FL/fl_draw.H>

#include <algorithm>

#include "ui/look.h"

namespace zq {

namespace {

int textWidth(std::string_view s) {
  return s.empty() ? 0 : static_cast<int>(fl_width(s.data(), static_cast<int>(s.size())) + 0.5);
}

// Length of the UTF-8 character starting at s[i].
size_t charLength(std::string_view s, size_t i) {
  const unsigned char c = static_cast<unsigned char>(s[i]);
  size_t n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
  return std::min(n, s.size() - i);
}

// Breaks one paragraph (no "\n") into lines.
void wrapParagraph(std::string_view rest, int width, std::vector<std::string>& lines) {
  for (;;) {
    if (textWidth(rest) <= width) {
      lines.emplace_back(rest);
      return;
    }
    // The longest beginning that fits, in whole characters (at least one).
    size_t fits = charLength(rest, 0);
    while (fits < rest.size()) {
      const size_t next = fits + charLength(rest, fits);
      if (textWidth(rest.substr(0, next)) > width) break;
      fits = next;
    }
    // Break at the last space inside it or after the last folder separator
    // (a long path), whichever comes later; else inside the word.
    size_t cut = fits;
    size_t skip = 0;
    const std::string_view head = rest.substr(0, fits);
    const size_t space = head.rfind(' ');
    const size_t separator = head.find_last_of("\\/");
    const bool atSpace = space != std::string_view::npos && space > 0;
    const bool atSeparator = separator != std::string_view::npos && separator + 1 < fits;
    if (rest[fits] == ' ') {
      skip = 1;
    } else if (atSeparator && (!atSpace || separator + 1 > space)) {
      cut = separator + 1;
    } else if (atSpace) {
      cut = space;
      skip = 1;
    }
    lines.emplace_back(rest.substr(0, cut));
    rest.remove_prefix(cut + skip);
    while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
    if (rest.empty()) return;
  }
}

}  // namespace

std::vector<std::string> wrapLines(std::string_view text, int width) {
  std::vector<std::string> lines;
  for (;;) {
    const size_t end = text.find('\n');
    wrapParagraph(text.substr(0, end), std::max(width, 1), lines);
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return lines;
}

TextBox::TextBox(int x, int y, int w, int h, std::string_view text) : Fl_Widget(x, y, w, h) {
  // Drawn by draw() below, never as an FLTK label.
  align(FL_ALIGN_INSIDE | FL_ALIGN_TOP_LEFT);
  labelfont(look::kFont);
  labelsize(look::kFontSize);
  labelcolor(look::kText);
  box(FL_NO_BOX);
  this->text(text);
}

void TextBox::text(std::string_view text) {
  copy_label(std::string(text).c_str());
  redraw();
}

int TextBox::heightFor(int w) const {
  fl_font(labelfont(), labelsize());
  return static_cast<int>(wrapLines(text() ? text() : "", w).size()) * fl_height();
}

int TextBox::widthFor(int w) const {
  fl_font(labelfont(), labelsize());
  int widest = 0;
  for (const std::string& line : wrapLines(text() ? text() : "", w))
    widest = std::max(widest, textWidth(line));
  return widest;
}

void TextBox::draw() {
  draw_box();
  fl_font(labelfont(), labelsize());
  fl_color(active_r() ? labelcolor() : fl_inactive(labelcolor()));
  const int height = fl_height();
  int y0 = y() + height - fl_descent();
  fl_push_clip(x(), y(), w(), h());
  for (const std::string& line : wrapLines(text() ? text() : "", w())) {
    fl_draw(line.data(), static_cast<int>(line.size()), x(), y0);
    y0 += height;
  }
  fl_pop_clip();
}

}  // namespace zq
