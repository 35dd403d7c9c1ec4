// PNG pictures read into RGBA bytes (the icon theme's pictures and those
// inside programs' icons).
#pragma once

#include <string>
#include <string_view>

#include "ui/pixel_canvas.h"

namespace zq {

// A PNG file as RGBA bytes; an empty picture (width 0) when the file cannot
// be read or is not a PNG picture of at most 1024 x 1024 pixels.
RgbaImage readPngFile(const std::string& hostPath);
// The same for a PNG picture's bytes in memory.
RgbaImage readPngBytes(std::string_view bytes);

}  // namespace zq
