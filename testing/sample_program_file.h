// Windows program files made up for tests and the sample computer: a
// minimal PE executable whose only content is one icon group, so the code
// that shows a program's own icon has real files to read.
#pragma once

#include <string>
#include <vector>

#include "ui/pixel_canvas.h"

namespace zq {

// An icon picture in the bitmap form programs store: 32 bits a pixel with
// its transparency, or 24 or 4 bits (a palette of the picture's first 16
// colours) with a mask where alpha is below half.
std::string bitmapIconPicture(const PixelCanvas& picture, int bitCount);

// A program file holding one icon group of these pictures (each a bitmap
// picture as above, or a PNG picture's bytes) under ids 1, 2, ... The
// 64-bit form differs only in its headers.
std::string programFileWithIcons(const std::vector<std::string>& pictures,
                                 bool sixtyFourBit = false);

}  // namespace zq
