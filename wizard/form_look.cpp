#include "wizard/form_look.h"

#include <FL/fl_draw.H>

#include <algorithm>


namespace zq {

const Fl_Color kColumnColour = fl_rgb_color(232, 237, 244);
const Fl_Color kAccentColour = fl_rgb_color(46, 104, 170);

void styleLabel(Fl_Widget* label) {
  label->labelsize(kTextSize);
  label->align(FL_ALIGN_LEFT | FL_ALIGN_TOP | FL_ALIGN_INSIDE | FL_ALIGN_WRAP);
}

void styleTitle(Fl_Widget* label) {
  label->labelfont(FL_HELVETICA_BOLD);
  label->labelsize(kTitleSize);
  label->labelcolor(kAccentColour);
}

void drawEmblem(int x, int y, int size) {
  const double u = size / 16.0;  // the emblem is drawn on a 16 x 16 grid
  auto px = [&](double v) { return static_cast<int>(x + v * u + 0.5); };
  auto py = [&](double v) { return static_cast<int>(y + v * u + 0.5); };
  // Rounded tile.
  fl_color(kAccentColour);
  fl_pie(px(0), py(0), px(4) - px(0), py(4) - py(0), 90, 180);
  fl_pie(px(12), py(0), px(16) - px(12), py(4) - py(0), 0, 90);
  fl_pie(px(0), py(12), px(4) - px(0), py(16) - py(12), 180, 270);
  fl_pie(px(12), py(12), px(16) - px(12), py(16) - py(12), 270, 360);
  fl_rectf(px(2), py(0), px(14) - px(2), py(16) - py(0));
  fl_rectf(px(0), py(2), px(16) - px(0), py(14) - py(2));
  // The archive box: a white body with a lid line.
  fl_color(FL_WHITE);
  fl_rectf(px(3), py(8), px(13) - px(3), py(13.5) - py(8));
  fl_color(kAccentColour);
  fl_rectf(px(3), py(9.5), px(13) - px(3), std::max(1, py(10.2) - py(9.5)));
  // The arrow going into it.
  fl_color(fl_rgb_color(255, 200, 70));
  fl_rectf(px(7), py(2), px(9) - px(7), py(6) - py(2));
  fl_polygon(px(5), py(5.5), px(11), py(5.5), px(8), py(8.5));
}

EditionLogo::EditionLogo(int x, int y, int w, int h, const char* name) : Fl_Box(x, y, w, h) {
  copy_label(name);
  box(FL_NO_BOX);
}

void EditionLogo::draw() {
  const int size = 40;
  drawEmblem(x() + (w() - size) / 2, y() + 4, size);
  fl_font(FL_HELVETICA_BOLD, kTextSize + 1);
  fl_color(kAccentColour);
  fl_draw(label(), x(), y() + size + 8, w(), h() - size - 8, FL_ALIGN_TOP | FL_ALIGN_WRAP);
}

WelcomePicture::WelcomePicture(int x, int y, int w, int h) : Fl_Box(x, y, w, h) {
  box(FL_NO_BOX);
}

void WelcomePicture::draw() {
  fl_color(kColumnColour);
  fl_rectf(x(), y(), w(), h());
  const int size = std::min(w(), h()) * 2 / 3;
  drawEmblem(x() + (w() - size) / 2, y() + (h() - size) / 2, size);
}

}  // namespace zq
