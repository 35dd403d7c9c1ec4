// The icon a Windows program shows for itself: the first icon group in the
// resources of its executable, the picture of that group nearest to the
// wanted size, as RGBA pixels. Reads PE executables (32- and 64-bit) and the
// two kinds of icon picture they hold: a device-independent bitmap with its
// transparency mask, or a PNG picture.
//
// Executables come from the computer being backed up, so the parser trusts
// nothing: every offset and size is checked, and anything odd gives an empty
// picture rather than a wrong one.
#pragma once

#include <string>
#include <string_view>

#include "ui/pixel_canvas.h"

namespace zq {

// The icon of an executable's bytes. `bytes` may be the whole file or only
// its first part up to and including the resource section. Among the
// group's pictures the smallest at least `size` pixels wide is taken (else
// the largest), more colours before fewer. Width 0 when there is none.
RgbaImage exeIconFromBytes(std::string_view bytes, int size);

// The same for an executable on the current machine (a Windows path); it is
// read only as far as its resources reach, at most 64 MiB.
RgbaImage exeIcon(std::u16string_view windowsPath, int size);

// One icon picture (an RT_ICON resource's bytes) as RGBA pixels.
RgbaImage iconPicture(std::string_view bytes);

}  // namespace zq
