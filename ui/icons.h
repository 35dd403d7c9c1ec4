// The programs' own small pictures, drawn in code so that they stay sharp and
// need no image files: the message box icons and the window icon.
#pragma once

#include <FL/Fl_RGB_Image.H>

#include <memory>

namespace zq {

enum class MessageIcon { Error, Warning, Question, Information };

// A message icon of size x size pixels with a transparent background. The
// question mark itself is text: MessageIconBox draws it over the disc.
std::unique_ptr<Fl_RGB_Image> messageIconImage(MessageIcon icon, int size);

// The programs' window icon: an arrow into a tray on a blue tile.
std::unique_ptr<Fl_RGB_Image> programIconImage(int size);

// Small pictures of the folder tree.
std::unique_ptr<Fl_RGB_Image> folderIconImage(int size);
std::unique_ptr<Fl_RGB_Image> driveIconImage(int size);

}  // namespace zq
