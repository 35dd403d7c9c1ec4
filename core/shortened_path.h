// Long paths on a progress line: "..." and the path's tail, so that the part
// that tells most (the folder and the file name) stays in view.
#pragma once

#include <string>
#include <string_view>

#include "core/progress_view.h"

namespace zq {

// `path` cut to fit `width` pixels as `view` measures text: unchanged when it
// is empty or fits; otherwise "..." and the shortest tail that fits, begun at
// its first "\" when it holds one (so it starts at a folder boundary). The
// result never exceeds the width unless not even "..." fits.
std::u16string shortenPathToFit(std::u16string_view path, int width, ProgressView& view);

}  // namespace zq
