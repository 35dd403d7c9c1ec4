// A text that acts as a link: blue, underlined, word-wrapped to its width,
// with a hand cursor; a click runs its callback.
#pragma once

#include <FL/Fl_Box.H>

namespace zq {

class LinkLabel : public Fl_Box {
 public:
  LinkLabel(int x, int y, int w, int h, const char* text = nullptr);
  void draw() override;
  int handle(int event) override;
};

}  // namespace zq
