// A text of several lines that acts as a link: blue, word-wrapped to its
// width, each line underlined, with a hand cursor; a click runs its callback.
#pragma once

#include <FL/Fl_Box.H>

namespace zq {

class WrappedLink : public Fl_Box {
 public:
  WrappedLink(int x, int y, int w, int h, const char* text = nullptr);
  void draw() override;
  int handle(int event) override;
};

}  // namespace zq
