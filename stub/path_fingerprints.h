// A set of paths held as 64-bit fingerprints: a restore of a million files
// remembers every path it wrote in 8 bytes each instead of the whole path.
// Two different paths share a fingerprint with a chance of about n^2 / 2^65
// (one in 30 million for a million paths); where they do, the set answers
// "written" for a path it was never given.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace zq {

class PathFingerprints {
 public:
  void insert(std::u16string_view path);
  bool contains(std::u16string_view path) const;
  size_t size() const { return sorted_.size() + recent_.size(); }

 private:
  static uint64_t fingerprint(std::u16string_view path);

  std::vector<uint64_t> sorted_;  // searched by halves
  std::vector<uint64_t> recent_;  // searched through; merged into sorted_ when it grows
};

}  // namespace zq
