#include "core/shortened_path.h"

namespace zq {
namespace {

constexpr std::u16string_view kEllipsis = u"...";

std::u16string withEllipsis(std::u16string_view tail) {
  return std::u16string(kEllipsis) + std::u16string(tail);
}

}  // namespace

std::u16string shortenPathToFit(std::u16string_view path, int width, ProgressView& view) {
  if (path.empty() || view.textWidth(path) <= width) return std::u16string(path);
  // A tail only narrows as its start moves right, so the first start whose
  // tail fits is found by halving; a start at the end ("..." alone) ends the
  // search when nothing fits.
  size_t low = 1, high = path.size();
  while (low < high) {
    const size_t middle = low + (high - low) / 2;
    if (view.textWidth(withEllipsis(path.substr(middle))) <= width) {
      high = middle;
    } else {
      low = middle + 1;
    }
  }
  // The first "\" from that start on begins a shorter tail, which fits too.
  const size_t slash = path.find(u'\\', low);
  return withEllipsis(path.substr(slash == std::u16string_view::npos ? low : slash));
}

}  // namespace zq
