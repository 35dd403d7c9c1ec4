// The wizard window's look: one text size, one title style, link labels and
// the pictures we draw ourselves (logo, welcome picture, window icon).
#pragma once

#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_RGB_Image.H>

#include <string>
#include <string_view>

namespace zq {

inline constexpr int kTextSize = 12;
inline constexpr int kTitleSize = 15;
// The page column's colours: a light tab column and white pages.
inline constexpr Fl_Color kPageColour = FL_WHITE;
extern const Fl_Color kColumnColour;
extern const Fl_Color kAccentColour;

// A label for text that may hold "&" (file names, run texts): FLTK would
// take a single "&" as a shortcut mark.
std::string labelText(std::u16string_view text);

// A left-aligned, word-wrapped label in the text size.
void styleLabel(Fl_Widget* label);
// A page's bold headline.
void styleTitle(Fl_Widget* label);

// A label that reads like a link and calls back when clicked.
class LinkLabel : public Fl_Button {
 public:
  LinkLabel(int x, int y, int w, int h, const char* text);
  void draw() override;
};

// The program's emblem: an archive box with an arrow, in the accent colour.
// Drawn at any size, so the logo, the welcome picture and the icon agree.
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

// The window icon, 32 x 32, made from the emblem's shapes.
Fl_RGB_Image* windowIcon();

}  // namespace zq
