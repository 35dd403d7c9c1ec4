#include "ui/icons.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace zq {

namespace {

struct Rgb {
  unsigned char r, g, b;
};

// A filled shape in coordinates where the picture spans 0..1 both ways.
using Shape = std::function<bool(double x, double y)>;
struct Layer {
  Shape inside;
  Rgb colour;
};

double segmentDistance(double x, double y, double ax, double ay, double bx, double by) {
  const double dx = bx - ax, dy = by - ay;
  const double t = std::clamp(((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
  return std::hypot(x - (ax + t * dx), y - (ay + t * dy));
}

Shape disc(double cx, double cy, double r) {
  return [=](double x, double y) { return std::hypot(x - cx, y - cy) <= r; };
}

// A line of the given half width with round ends.
Shape stroke(double ax, double ay, double bx, double by, double half) {
  return [=](double x, double y) { return segmentDistance(x, y, ax, ay, bx, by) <= half; };
}

// A triangle pointing up with rounded corners: the points within `round` of
// the smaller triangle a, b, c.
Shape roundedTriangle(double ax, double ay, double bx, double by, double cx, double cy,
                      double round) {
  return [=](double x, double y) {
    auto side = [&](double px, double py, double qx, double qy) {
      return (qx - px) * (y - py) - (qy - py) * (x - px);
    };
    const double s1 = side(ax, ay, bx, by), s2 = side(bx, by, cx, cy), s3 = side(cx, cy, ax, ay);
    const bool within = (s1 >= 0 && s2 >= 0 && s3 >= 0) || (s1 <= 0 && s2 <= 0 && s3 <= 0);
    if (within) return true;
    const double d = std::min({segmentDistance(x, y, ax, ay, bx, by),
                               segmentDistance(x, y, bx, by, cx, cy),
                               segmentDistance(x, y, cx, cy, ax, ay)});
    return d <= round;
  };
}

// Paints the layers (later ones over earlier ones) with 4 x 4 samples a pixel,
// so edges are smooth; uncovered samples stay transparent.
std::unique_ptr<Fl_RGB_Image> paint(int size, const std::vector<Layer>& layers) {
  constexpr int kSamples = 4;
  auto* pixels = new unsigned char[size * size * 4];
  for (int py = 0; py < size; ++py) {
    for (int px = 0; px < size; ++px) {
      double r = 0, g = 0, b = 0;
      int covered = 0;
      for (int sy = 0; sy < kSamples; ++sy) {
        for (int sx = 0; sx < kSamples; ++sx) {
          const double x = (px + (sx + 0.5) / kSamples) / size;
          const double y = (py + (sy + 0.5) / kSamples) / size;
          const Rgb* colour = nullptr;
          for (const Layer& layer : layers)
            if (layer.inside(x, y)) colour = &layer.colour;
          if (colour == nullptr) continue;
          r += colour->r;
          g += colour->g;
          b += colour->b;
          ++covered;
        }
      }
      unsigned char* p = pixels + (py * size + px) * 4;
      p[0] = covered ? static_cast<unsigned char>(r / covered) : 0;
      p[1] = covered ? static_cast<unsigned char>(g / covered) : 0;
      p[2] = covered ? static_cast<unsigned char>(b / covered) : 0;
      p[3] = static_cast<unsigned char>(255 * covered / (kSamples * kSamples));
    }
  }
  auto image = std::make_unique<Fl_RGB_Image>(pixels, size, size, 4);
  image->alloc_array = 1;  // the image frees the pixels
  return image;
}

constexpr Rgb kWhite{255, 255, 255};
constexpr Rgb kRed{210, 48, 40};
constexpr Rgb kAmber{244, 184, 40};
constexpr Rgb kDark{50, 50, 50};
constexpr Rgb kBlue{44, 110, 200};
constexpr Rgb kFolderBack{222, 170, 60};
constexpr Rgb kFolderFront{246, 204, 98};
constexpr Rgb kGrey{150, 156, 164};
constexpr Rgb kLightGrey{214, 218, 224};
constexpr Rgb kGreen{60, 180, 90};

// A rectangle with rounded corners.
Shape roundedRect(double left, double top, double right, double bottom, double radius) {
  return [=](double x, double y) {
    const double cx = std::clamp(x, left + radius, right - radius);
    const double cy = std::clamp(y, top + radius, bottom - radius);
    return std::hypot(x - cx, y - cy) <= radius;
  };
}

}  // namespace

std::unique_ptr<Fl_RGB_Image> messageIconImage(MessageIcon icon, int size) {
  switch (icon) {
    case MessageIcon::Error:
      return paint(size, {{disc(0.5, 0.5, 0.47), kRed},
                          {stroke(0.33, 0.33, 0.67, 0.67, 0.065), kWhite},
                          {stroke(0.67, 0.33, 0.33, 0.67, 0.065), kWhite}});
    case MessageIcon::Warning:
      return paint(size, {{roundedTriangle(0.5, 0.1, 0.92, 0.86, 0.08, 0.86, 0.06), kAmber},
                          {stroke(0.5, 0.36, 0.5, 0.63, 0.055), kDark},
                          {disc(0.5, 0.76, 0.06), kDark}});
    case MessageIcon::Question:
      return paint(size, {{disc(0.5, 0.5, 0.47), kBlue}});
    case MessageIcon::Information:
      return paint(size, {{disc(0.5, 0.5, 0.47), kBlue},
                          {disc(0.5, 0.29, 0.065), kWhite},
                          {stroke(0.5, 0.44, 0.5, 0.74, 0.058), kWhite}});
  }
  return nullptr;
}

std::unique_ptr<Fl_RGB_Image> programIconImage(int size) {
  return paint(size, {{roundedRect(0.03, 0.03, 0.97, 0.97, 0.2), kBlue},
                      // the arrow
                      {stroke(0.5, 0.18, 0.5, 0.58, 0.06), kWhite},
                      {stroke(0.5, 0.6, 0.34, 0.44, 0.06), kWhite},
                      {stroke(0.5, 0.6, 0.66, 0.44, 0.06), kWhite},
                      // the tray
                      {stroke(0.2, 0.62, 0.2, 0.8, 0.06), kWhite},
                      {stroke(0.2, 0.8, 0.8, 0.8, 0.06), kWhite},
                      {stroke(0.8, 0.8, 0.8, 0.62, 0.06), kWhite}});
}

std::unique_ptr<Fl_RGB_Image> folderIconImage(int size) {
  return paint(size, {{roundedRect(0.06, 0.16, 0.46, 0.4, 0.06), kFolderBack},   // the tab
                      {roundedRect(0.06, 0.24, 0.94, 0.86, 0.07), kFolderBack},
                      {roundedRect(0.06, 0.36, 0.94, 0.86, 0.07), kFolderFront}});
}

std::unique_ptr<Fl_RGB_Image> driveIconImage(int size) {
  return paint(size, {{roundedRect(0.04, 0.3, 0.96, 0.78, 0.1), kGrey},
                      {roundedRect(0.1, 0.36, 0.9, 0.72, 0.07), kLightGrey},
                      {disc(0.78, 0.6, 0.06), kGreen}});
}

}  // namespace zq
