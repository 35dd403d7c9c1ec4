// A tiny RGBA canvas for drawing our own small icons in code: rectangles,
// lines, discs and a 3x5 capital font. Pixels are 0xRRGGBBAA.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace zq {

constexpr uint32_t rgb(uint8_t r, uint8_t g, uint8_t b) {
  return (uint32_t{r} << 24) | (uint32_t{g} << 16) | (uint32_t{b} << 8) | 0xFF;
}

class PixelCanvas {
 public:
  PixelCanvas(int width, int height) : w_(width), h_(height), px_(width * height, 0) {}

  int width() const { return w_; }
  int height() const { return h_; }
  uint32_t at(int x, int y) const { return px_[y * w_ + x]; }
  const std::vector<uint32_t>& pixels() const { return px_; }
  // Bytes R, G, B, A per pixel, row by row.
  std::vector<uint8_t> rgbaBytes() const;

  void set(int x, int y, uint32_t c);
  void fill(int x, int y, int w, int h, uint32_t c);
  void frame(int x, int y, int w, int h, uint32_t c);
  void line(int x0, int y0, int x1, int y1, uint32_t c);
  // A disc of centre (cx, cy) in half pixels, so it can sit between pixels.
  void disc(int cx2, int cy2, int r2, uint32_t c);
  void ring(int cx2, int cy2, int r2, uint32_t c);
  // Capital letters, digits and "$" in a 3x5 font, one pixel apart.
  void text(int x, int y, std::string_view s, uint32_t c);
  static int textWidth(std::string_view s) { return s.empty() ? 0 : int(s.size()) * 4 - 1; }

 private:
  int w_, h_;
  std::vector<uint32_t> px_;
};

// A picture in RGBA bytes, row by row.
struct RgbaImage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> bytes;  // width * height * 4
};

// A colour a fraction of the way towards white (f = 0..1).
uint32_t lighter(uint32_t c, double f);
uint32_t darker(uint32_t c, double f);

}  // namespace zq
