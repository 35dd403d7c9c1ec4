// PNG pictures read into RGBA bytes (for the icon theme's pictures).
#pragma once

#include <string>

#include "ui/pixel_canvas.h"

namespace zq {

// A PNG file as RGBA bytes; an empty picture (width 0) when the file cannot
// be read or is not a PNG picture of at most 1024 x 1024 pixels.
RgbaImage readPngFile(const std::string& hostPath);

}  // namespace zq
