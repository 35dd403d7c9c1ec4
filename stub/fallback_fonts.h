// Fonts for the restore window on a computer that has none: when fontconfig
// finds no font for "sans", the two fonts built into the program are written
// to a private folder and fontconfig is pointed at it, before the window
// toolkit opens its first font. The folder is removed again when this object
// ends.
#pragma once

#include <string>

namespace zq {

class FallbackFonts {
 public:
  FallbackFonts();
  ~FallbackFonts();
  FallbackFonts(const FallbackFonts&) = delete;
  FallbackFonts& operator=(const FallbackFonts&) = delete;

  // True when the built-in fonts are in use.
  bool inUse() const { return !folder_.empty(); }

 private:
  std::string folder_;
};

}  // namespace zq
