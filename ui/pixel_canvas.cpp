#include "ui/pixel_canvas.h"

#include <cstdlib>

namespace zq {
namespace {

// Rows of three bits, top first.
struct Glyph {
  char c;
  uint8_t rows[5];
};
constexpr Glyph kGlyphs[] = {
    {'A', {2, 5, 7, 5, 5}}, {'B', {6, 5, 6, 5, 6}}, {'C', {3, 4, 4, 4, 3}},
    {'D', {6, 5, 5, 5, 6}}, {'E', {7, 4, 6, 4, 7}}, {'F', {7, 4, 6, 4, 4}},
    {'G', {3, 4, 5, 5, 3}}, {'I', {7, 2, 2, 2, 7}}, {'L', {4, 4, 4, 4, 7}},
    {'M', {5, 7, 7, 5, 5}}, {'O', {2, 5, 5, 5, 2}}, {'P', {6, 5, 6, 4, 4}},
    {'Q', {2, 5, 5, 6, 3}}, {'S', {3, 4, 2, 1, 6}}, {'T', {7, 2, 2, 2, 2}},
    {'W', {5, 5, 7, 7, 5}}, {'X', {5, 5, 2, 5, 5}}, {'Y', {5, 5, 2, 2, 2}},
    {'$', {3, 6, 2, 3, 6}},
};

}  // namespace

std::vector<uint8_t> PixelCanvas::rgbaBytes() const {
  std::vector<uint8_t> out;
  out.reserve(px_.size() * 4);
  for (uint32_t p : px_) {
    out.push_back(p >> 24);
    out.push_back(p >> 16);
    out.push_back(p >> 8);
    out.push_back(p);
  }
  return out;
}

void PixelCanvas::set(int x, int y, uint32_t c) {
  if (x >= 0 && y >= 0 && x < w_ && y < h_) px_[y * w_ + x] = c;
}

void PixelCanvas::fill(int x, int y, int w, int h, uint32_t c) {
  for (int j = y; j < y + h; ++j)
    for (int i = x; i < x + w; ++i) set(i, j, c);
}

void PixelCanvas::frame(int x, int y, int w, int h, uint32_t c) {
  for (int i = x; i < x + w; ++i) set(i, y, c), set(i, y + h - 1, c);
  for (int j = y; j < y + h; ++j) set(x, j, c), set(x + w - 1, j, c);
}

void PixelCanvas::line(int x0, int y0, int x1, int y1, uint32_t c) {
  const int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
  const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
  int err = dx + dy;
  for (;;) {
    set(x0, y0, c);
    if (x0 == x1 && y0 == y1) break;
    const int e2 = 2 * err;
    if (e2 >= dy) err += dy, x0 += sx;
    if (e2 <= dx) err += dx, y0 += sy;
  }
}

void PixelCanvas::disc(int cx2, int cy2, int r2, uint32_t c) {
  for (int y = 0; y < h_; ++y)
    for (int x = 0; x < w_; ++x) {
      const int dx = 2 * x + 1 - cx2, dy = 2 * y + 1 - cy2;
      if (dx * dx + dy * dy <= r2 * r2) set(x, y, c);
    }
}

void PixelCanvas::ring(int cx2, int cy2, int r2, uint32_t c) {
  for (int y = 0; y < h_; ++y)
    for (int x = 0; x < w_; ++x) {
      const int dx = 2 * x + 1 - cx2, dy = 2 * y + 1 - cy2;
      const int d = dx * dx + dy * dy;
      if (d <= r2 * r2 && d > (r2 - 2) * (r2 - 2)) set(x, y, c);
    }
}

void PixelCanvas::text(int x, int y, std::string_view s, uint32_t c) {
  for (char ch : s) {
    for (const Glyph& g : kGlyphs) {
      if (g.c != ch) continue;
      for (int row = 0; row < 5; ++row)
        for (int bit = 0; bit < 3; ++bit)
          if (g.rows[row] & (4 >> bit)) set(x + bit, y + row, c);
    }
    x += 4;
  }
}

uint32_t lighter(uint32_t c, double f) {
  auto ch = [&](int shift) {
    const int v = (c >> shift) & 0xFF;
    return static_cast<uint32_t>(v + (255 - v) * f + 0.5) << shift;
  };
  return ch(24) | ch(16) | ch(8) | (c & 0xFF);
}

uint32_t darker(uint32_t c, double f) {
  auto ch = [&](int shift) {
    const int v = (c >> shift) & 0xFF;
    return static_cast<uint32_t>(v * (1 - f) + 0.5) << shift;
  };
  return ch(24) | ch(16) | ch(8) | (c & 0xFF);
}

}  // namespace zq
