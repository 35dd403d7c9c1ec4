// Our own small icons, drawn in code at 16 x 16: one per catalogue row (in
// catalogue order, the row index is the icon index) and the plain shapes the
// file lists fall back to when the desktop's icon theme has nothing.
//
// Every program icon is a shape for its kind (an envelope for mail, a globe
// for a browser, a speech bubble for a messenger, a page for documents, ...)
// in the program's own colour, most with a small letter badge in the bottom
// right corner so programs of one kind stay apart.
#pragma once

#include <cstddef>

#include "ui/pixel_canvas.h"

namespace zq {

inline constexpr int kSmallIconSize = 16;
inline constexpr size_t kCatalogueIconCount = 34;

// The icon of catalogue row `index` (an empty canvas past the last row).
PixelCanvas catalogueIconPixels(size_t index);

enum class PlainIcon { Document, Folder, OpenFolder, Drive, Computer };
PixelCanvas plainIconPixels(PlainIcon kind);

}  // namespace zq
