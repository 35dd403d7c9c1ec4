#include "stub/path_fingerprints.h"

#include <algorithm>
#include <cstddef>

namespace zq {
namespace {

// Past this many, the recent fingerprints join the sorted ones: few enough
// to look through quickly, many enough that merging stays rare.
constexpr size_t kRecentLimit = 4096;

}  // namespace

uint64_t PathFingerprints::fingerprint(std::u16string_view path) {
  // FNV-1a over the UTF-16 units, two bytes each.
  uint64_t hash = 14695981039346656037ull;
  for (char16_t unit : path) {
    hash = (hash ^ (unit & 0xFFu)) * 1099511628211ull;
    hash = (hash ^ (unit >> 8)) * 1099511628211ull;
  }
  return hash;
}

void PathFingerprints::insert(std::u16string_view path) {
  const uint64_t print = fingerprint(path);
  if (contains(path)) return;
  recent_.push_back(print);
  if (recent_.size() < kRecentLimit) return;
  std::sort(recent_.begin(), recent_.end());
  const size_t middle = sorted_.size();
  sorted_.insert(sorted_.end(), recent_.begin(), recent_.end());
  std::inplace_merge(sorted_.begin(), sorted_.begin() + static_cast<std::ptrdiff_t>(middle),
                     sorted_.end());
  recent_.clear();
}

bool PathFingerprints::contains(std::u16string_view path) const {
  const uint64_t print = fingerprint(path);
  return std::binary_search(sorted_.begin(), sorted_.end(), print) ||
         std::find(recent_.begin(), recent_.end(), print) != recent_.end();
}

}  // namespace zq
