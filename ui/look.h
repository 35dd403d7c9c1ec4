// The one look of both windows: fonts, sizes, colours and spacing. Every
// window and dialog takes its measures from here, so the two programs look
// alike and a change of font is made once.
#pragma once

#include <FL/Enumerations.H>

namespace zq::look {

// A plain sans face (Xft picks the system's sans, DejaVu Sans on Debian).
inline constexpr Fl_Font kFont = FL_HELVETICA;
inline constexpr Fl_Font kBoldFont = FL_HELVETICA_BOLD;
inline constexpr Fl_Fontsize kFontSize = 12;
inline constexpr Fl_Fontsize kTitleSize = 14;  // bold page titles

// Controls.
inline constexpr int kButtonWidth = 80;
inline constexpr int kButtonHeight = 25;
inline constexpr int kInputHeight = 23;
// Space between a dialog's edge and its content, and between buttons.
inline constexpr int kMargin = 8;
inline constexpr int kButtonGap = 6;

// Colours.
inline constexpr Fl_Color kBackground = 0xF0F0F000;  // windows and dialogs
inline constexpr Fl_Color kField = FL_WHITE;         // inputs, lists, trees
inline constexpr Fl_Color kSelection = 0x3375D700;   // selected rows and text
inline constexpr Fl_Color kText = 0x20202000;
inline constexpr Fl_Color kLink = 0x1A5CB800;        // clickable texts

// Applies the look once at program start (and in window tests): scheme,
// colours, default font size and the programs' window icon.
void applyLook();

}  // namespace zq::look
