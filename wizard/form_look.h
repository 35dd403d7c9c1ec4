// The wizard window's look on top of the programs' shared one (ui/look.h):
// page titles and the pictures we draw ourselves (the logo and the welcome
// picture).
#pragma once

#include <FL/Fl_Box.H>

#include <string>
#include <string_view>

#include "ui/look.h"

namespace zq {

inline constexpr int kTextSize = look::kFontSize;
inline constexpr int kTitleSize = look::kTitleSize + 1;
// The page column's colours: a light tab column and white pages.
inline constexpr Fl_Color kPageColour = FL_WHITE;
extern const Fl_Color kColumnColour;
extern const Fl_Color kAccentColour;

// A left-aligned, word-wrapped label in the text size.
void styleLabel(Fl_Widget* label);
// A page's bold headline (on a TextBox).
void styleTitle(Fl_Widget* label);

// The program's emblem, like its window icon: an arrow into a box on a blue
// tile. Drawn at any size, so the logo and the welcome picture agree.
void drawEmblem(int x, int y, int size);

// The logo at the foot of the tab column: the emblem above the edition's
// two-word name.
class EditionLogo : public Fl_Box {
 public:
  EditionLogo(int x, int y, int w, int h, const char* name);
  void draw() override;
};

// The welcome page's picture: the emblem on a soft panel.
class WelcomePicture : public Fl_Box {
 public:
  WelcomePicture(int x, int y, int w, int h);
  void draw() override;
};

}  // namespace zq
