// Plain text that wraps at word boundaries: message texts, prompts and
// descriptions. Unlike an FLTK label it gives no meaning to '@' or '&', so a
// path or an address shows exactly as it is, and it can say in advance how
// tall it will be at a given width, so dialogs size themselves to fit.
#pragma once

#include <FL/Fl_Widget.H>

#include <string>
#include <string_view>
#include <vector>

namespace zq {

// The lines `text` breaks into at `width` pixels in the current font
// (fl_font): at "\n", else at the last space that fits; a word wider than the
// line is broken where it must.
std::vector<std::string> wrapLines(std::string_view text, int width);

class TextBox : public Fl_Widget {
 public:
  // The text (UTF-8) is the widget's label, so tests read it like any other.
  TextBox(int x, int y, int w, int h, std::string_view text = {});

  void text(std::string_view text);
  const char* text() const { return label(); }
  // Height of the wrapped text at width w, and the width of its longest line
  // when wrapped at w (at most w).
  int heightFor(int w) const;
  int widthFor(int w) const;

 protected:
  void draw() override;
};

}  // namespace zq
