#include "ui/catalogue_icons.h"

#include <string_view>

namespace zq {
namespace {

enum class Shape { Envelope, Globe, Bubble, Page, Folder, Calendar, Note, Picture, Film,
                   Magnifier, Play, Handheld };

struct IconRecipe {
  Shape shape;
  uint32_t colour;
  std::string_view badge;  // capitals; empty for none
};

// Catalogue order.
constexpr IconRecipe kRecipes[kCatalogueIconCount] = {
    {Shape::Page, rgb(164, 55, 58), "A"},        // Access
    {Shape::Film, rgb(110, 60, 160), ""},        // Adobe Premiere
    {Shape::Bubble, rgb(230, 190, 20), "A"},     // AIM
    {Shape::Envelope, rgb(190, 110, 40), "E"},   // Eudora
    {Shape::Page, rgb(30, 125, 70), "X"},        // Excel
    {Shape::Globe, rgb(235, 120, 30), "F"},      // Firefox
    {Shape::Globe, rgb(70, 150, 80), "C"},       // Google Chrome
    {Shape::Magnifier, rgb(60, 110, 200), ""},   // Google Desktop
    {Shape::Bubble, rgb(80, 170, 60), "I"},      // ICQ
    {Shape::Globe, rgb(40, 110, 200), "E"},      // Internet Explorer
    {Shape::Envelope, rgb(200, 60, 140), "I"},   // IncrediMail
    {Shape::Note, rgb(150, 50, 150), ""},        // Music
    {Shape::Folder, rgb(230, 180, 60), ""},      // My Documents
    {Shape::Globe, rgb(200, 40, 40), "O"},       // Opera
    {Shape::Envelope, rgb(90, 160, 220), "X"},   // Outlook Express
    {Shape::Envelope, rgb(30, 80, 160), "O"},    // Outlook
    {Shape::Handheld, rgb(70, 90, 110), ""},     // Palm Desktop
    {Shape::Picture, rgb(60, 140, 210), ""},     // Photos
    {Shape::Page, rgb(30, 90, 150), "PS"},       // Photoshop
    {Shape::Envelope, rgb(60, 150, 90), "P"},    // PocoMail
    {Shape::Page, rgb(205, 80, 40), "P"},        // PowerPoint
    {Shape::Page, rgb(40, 140, 60), "QB"},       // QuickBooks
    {Shape::Page, rgb(170, 30, 50), "Q"},        // Quicken
    {Shape::Globe, rgb(60, 150, 210), "S"},      // Safari
    {Shape::Bubble, rgb(40, 160, 220), "S"},     // Skype
    {Shape::Envelope, rgb(40, 60, 120), "T"},    // Thunderbird
    {Shape::Calendar, rgb(200, 50, 50), ""},     // Windows Calendar
    {Shape::Envelope, rgb(50, 120, 190), "WL"},  // Windows Live Mail
    {Shape::Bubble, rgb(50, 140, 90), "M"},      // Windows Live Messenger
    {Shape::Envelope, rgb(70, 140, 200), "W"},   // Windows Mail
    {Shape::Play, rgb(235, 130, 20), ""},        // Windows Media Player
    {Shape::Page, rgb(40, 80, 170), "W"},        // Word
    {Shape::Page, rgb(30, 50, 120), "WP"},       // WordPerfect
    {Shape::Bubble, rgb(110, 40, 160), "Y"},     // Yahoo Messenger
};

constexpr uint32_t kWhite = rgb(255, 255, 255);
constexpr uint32_t kInk = rgb(40, 40, 40);

void envelope(PixelCanvas& c, uint32_t col) {
  c.fill(0, 3, 16, 10, lighter(col, 0.75));
  c.frame(0, 3, 16, 10, darker(col, 0.2));
  c.line(1, 4, 7, 9, col);
  c.line(14, 4, 8, 9, col);
}

void globe(PixelCanvas& c, uint32_t col) {
  c.disc(15, 15, 14, lighter(col, 0.25));
  c.ring(15, 15, 14, darker(col, 0.35));
  const uint32_t light = lighter(col, 0.7);
  c.line(2, 7, 12, 7, light);
  c.line(7, 2, 7, 12, light);
  c.line(4, 3, 4, 11, light);
  c.line(10, 3, 10, 11, light);
}

void bubble(PixelCanvas& c, uint32_t col) {
  c.fill(1, 1, 14, 10, col);
  c.fill(0, 2, 16, 8, col);
  c.fill(3, 11, 3, 1, col);
  c.fill(3, 12, 2, 1, col);
  c.set(3, 13, col);
  c.fill(3, 4, 8, 1, lighter(col, 0.7));
  c.fill(3, 7, 6, 1, lighter(col, 0.7));
}

void page(PixelCanvas& c, uint32_t col) {
  c.fill(2, 0, 10, 16, kWhite);
  c.fill(12, 4, 2, 12, kWhite);
  c.line(2, 0, 10, 0, rgb(120, 120, 120));
  c.line(2, 0, 2, 15, rgb(120, 120, 120));
  c.line(2, 15, 13, 15, rgb(120, 120, 120));
  c.line(13, 4, 13, 15, rgb(120, 120, 120));
  c.line(10, 0, 13, 3, rgb(120, 120, 120));
  c.fill(10, 1, 1, 3, rgb(200, 200, 200));
  c.fill(11, 3, 2, 1, rgb(200, 200, 200));
  c.fill(3, 1, 6, 2, col);
  for (int y = 5; y < 12; y += 2) c.fill(4, y, 6, 1, lighter(col, 0.5));
}

void folder(PixelCanvas& c, uint32_t col) {
  c.fill(0, 2, 6, 2, darker(col, 0.1));
  c.fill(0, 4, 16, 10, col);
  c.frame(0, 4, 16, 10, darker(col, 0.3));
  c.fill(1, 6, 14, 1, lighter(col, 0.5));
}

void calendar(PixelCanvas& c, uint32_t col) {
  c.fill(1, 2, 14, 13, kWhite);
  c.frame(1, 2, 14, 13, rgb(110, 110, 110));
  c.fill(1, 2, 14, 4, col);
  c.fill(4, 0, 1, 4, kInk);
  c.fill(11, 0, 1, 4, kInk);
  for (int y = 8; y <= 12; y += 2)
    for (int x = 3; x <= 12; x += 3) c.fill(x, y, 2, 1, rgb(120, 120, 120));
}

void note(PixelCanvas& c, uint32_t col) {
  // Two stems joined by a beam, with round heads.
  c.fill(6, 3, 2, 10, col);
  c.fill(13, 1, 2, 10, col);
  for (int i = 0; i < 3; ++i) c.line(6, 3 + i, 14, 1 + i, col);
  c.disc(10, 26, 6, col);
  c.disc(24, 22, 6, col);
}

void picture(PixelCanvas& c, uint32_t col) {
  c.fill(0, 2, 16, 12, lighter(col, 0.55));
  c.frame(0, 2, 16, 12, darker(col, 0.4));
  c.disc(23, 13, 4, rgb(250, 210, 40));
  for (int i = 0; i < 6; ++i) c.line(1 + i, 12 - i, 11 - i, 12 - i, rgb(60, 140, 60));
  c.line(1, 12, 14, 12, rgb(60, 140, 60));
}

void film(PixelCanvas& c, uint32_t col) {
  c.fill(1, 1, 14, 14, col);
  for (int y = 2; y < 15; y += 3) {
    c.fill(2, y, 2, 2, kWhite);
    c.fill(12, y, 2, 2, kWhite);
  }
  c.fill(5, 3, 6, 4, lighter(col, 0.6));
  c.fill(5, 9, 6, 4, lighter(col, 0.6));
}

void magnifier(PixelCanvas& c, uint32_t col) {
  c.disc(13, 13, 11, lighter(col, 0.75));
  c.ring(13, 13, 11, col);
  c.ring(13, 13, 10, col);
  for (int i = 0; i < 6; ++i) c.fill(9 + i, 9 + i, 2, 2, darker(col, 0.3));
}

void play(PixelCanvas& c, uint32_t col) {
  c.disc(16, 16, 15, col);
  c.ring(16, 16, 15, darker(col, 0.3));
  for (int x = 6; x <= 11; ++x) {
    const int half = (11 - x) * 4 / 5 + 1;
    c.line(x, 8 - half, x, 7 + half, kWhite);
  }
}

void handheld(PixelCanvas& c, uint32_t col) {
  c.fill(3, 0, 10, 16, col);
  c.frame(3, 0, 10, 16, darker(col, 0.4));
  c.fill(5, 2, 6, 8, rgb(170, 200, 160));
  c.fill(5, 12, 2, 2, lighter(col, 0.5));
  c.fill(9, 12, 2, 2, lighter(col, 0.5));
}

void badge(PixelCanvas& c, std::string_view letters, uint32_t col) {
  const int w = PixelCanvas::textWidth(letters) + 2;
  const int x = 16 - w, y = 16 - 7;
  c.fill(x, y, w, 7, darker(col, 0.35));
  c.text(x + 1, y + 1, letters, kWhite);
}

}  // namespace

PixelCanvas catalogueIconPixels(size_t index) {
  PixelCanvas c(kSmallIconSize, kSmallIconSize);
  if (index >= kCatalogueIconCount) return c;
  const IconRecipe& r = kRecipes[index];
  switch (r.shape) {
    case Shape::Envelope: envelope(c, r.colour); break;
    case Shape::Globe: globe(c, r.colour); break;
    case Shape::Bubble: bubble(c, r.colour); break;
    case Shape::Page: page(c, r.colour); break;
    case Shape::Folder: folder(c, r.colour); break;
    case Shape::Calendar: calendar(c, r.colour); break;
    case Shape::Note: note(c, r.colour); break;
    case Shape::Picture: picture(c, r.colour); break;
    case Shape::Film: film(c, r.colour); break;
    case Shape::Magnifier: magnifier(c, r.colour); break;
    case Shape::Play: play(c, r.colour); break;
    case Shape::Handheld: handheld(c, r.colour); break;
  }
  if (!r.badge.empty()) badge(c, r.badge, r.colour);
  return c;
}

PixelCanvas plainIconPixels(PlainIcon kind) {
  PixelCanvas c(kSmallIconSize, kSmallIconSize);
  switch (kind) {
    case PlainIcon::Document:
      page(c, rgb(150, 150, 150));
      break;
    case PlainIcon::Folder:
      folder(c, rgb(235, 190, 80));
      break;
    case PlainIcon::OpenFolder:
      folder(c, rgb(235, 190, 80));
      c.fill(2, 7, 14, 7, rgb(250, 215, 120));
      break;
    case PlainIcon::Drive:
      c.fill(0, 5, 16, 7, rgb(190, 190, 195));
      c.frame(0, 5, 16, 7, rgb(100, 100, 110));
      c.fill(2, 9, 6, 1, rgb(120, 120, 130));
      c.fill(12, 8, 2, 2, rgb(60, 200, 60));
      break;
    case PlainIcon::Computer:
      c.fill(1, 1, 14, 10, rgb(80, 80, 90));
      c.fill(2, 2, 12, 8, rgb(90, 160, 220));
      c.fill(6, 11, 4, 2, rgb(80, 80, 90));
      c.fill(3, 13, 10, 2, rgb(80, 80, 90));
      break;
  }
  return c;
}

}  // namespace zq
