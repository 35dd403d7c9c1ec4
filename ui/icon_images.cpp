#include "ui/icon_images.h"

#include <FL/Fl_PNG_Image.H>
#include <FL/Fl_RGB_Image.H>

#include "core/text.h"

namespace zq {
namespace {

// An RGB image that keeps its own pixel bytes.
class OwnedRgbImage : public Fl_RGB_Image {
 public:
  OwnedRgbImage(std::vector<uint8_t> bytes, int w, int h)
      : Fl_RGB_Image(nullptr, w, h, 4), bytes_(std::move(bytes)) {
    array = bytes_.data();
  }
  ~OwnedRgbImage() override { array = nullptr; }

 private:
  std::vector<uint8_t> bytes_;
};

}  // namespace

std::unique_ptr<Fl_Image> imageOf(const PixelCanvas& canvas) {
  return std::make_unique<OwnedRgbImage>(canvas.rgbaBytes(), canvas.width(), canvas.height());
}

std::unique_ptr<Fl_Image> imageOf(const RgbaImage& image) {
  return std::make_unique<OwnedRgbImage>(image.bytes, image.width, image.height);
}

RgbaImage readPng(const std::string& hostPath) {
  RgbaImage out;
  Fl_PNG_Image png(hostPath.c_str());
  if (png.fail() || png.w() <= 0 || png.h() <= 0 || png.count() < 1) return out;
  const int d = png.d();
  if (d < 1 || d > 4) return out;
  const auto* data = reinterpret_cast<const uint8_t*>(png.data()[0]);
  const int stride = png.ld() ? png.ld() : png.w() * d;
  out.width = png.w();
  out.height = png.h();
  out.bytes.resize(size_t(out.width) * out.height * 4);
  for (int y = 0; y < out.height; ++y) {
    for (int x = 0; x < out.width; ++x) {
      const uint8_t* p = data + y * stride + x * d;
      uint8_t* q = &out.bytes[(size_t(y) * out.width + x) * 4];
      const bool grey = d < 3;
      q[0] = p[0];
      q[1] = grey ? p[0] : p[1];
      q[2] = grey ? p[0] : p[2];
      q[3] = d == 2 ? p[1] : d == 4 ? p[3] : 255;
    }
  }
  return out;
}

const std::vector<Fl_Image*>& programIconImages() {
  static std::vector<std::unique_ptr<Fl_Image>> owned;
  static std::vector<Fl_Image*> images;
  if (images.empty()) {
    for (size_t i = 0; i < kProgramIconCount; ++i) {
      owned.push_back(imageOf(programIconPixels(i)));
      images.push_back(owned.back().get());
    }
  }
  return images;
}

FileIcons::FileIcons(MimeIconLookup lookup) : lookup_(std::move(lookup)) {
  for (PlainIcon kind : {PlainIcon::Document, PlainIcon::Folder, PlainIcon::OpenFolder,
                         PlainIcon::Drive, PlainIcon::Computer}) {
    add(imageOf(plainIconPixels(kind)));
  }
  // The theme's folder and drive pictures where it has them.
  auto themed = [&](int index, const char* name) {
    RgbaImage image = readPng(lookup_.iconFile(name, kSmallIconSize));
    if (image.width == kSmallIconSize && image.height == kSmallIconSize) {
      owned_[index] = imageOf(image);
      images_[index] = owned_[index].get();
    }
  };
  themed(kFolder, "folder");
  themed(kOpenFolder, "folder-open");
  themed(kDrive, "drive-harddisk");
  themed(kComputer, "computer");
}

int FileIcons::add(std::unique_ptr<Fl_Image> image) {
  images_.push_back(image.get());
  owned_.push_back(std::move(image));
  return static_cast<int>(images_.size()) - 1;
}

int FileIcons::indexForExtension(std::u16string_view extension) {
  const std::u16string key = wideLower(extension);
  if (const auto it = byExtension_.find(key); it != byExtension_.end()) return it->second;
  int index = kDocument;
  RgbaImage image = readPng(lookup_.iconFileForName("x" + wideToUtf8(key), kSmallIconSize));
  if (image.width > 0) {
    if (image.width != kSmallIconSize || image.height != kSmallIconSize) {
      std::unique_ptr<Fl_Image> big = imageOf(image);
      index = add(std::unique_ptr<Fl_Image>(big->copy(kSmallIconSize, kSmallIconSize)));
    } else {
      index = add(imageOf(image));
    }
  }
  byExtension_[key] = index;
  return index;
}

int FileIcons::indexForName(std::u16string_view name) {
  const size_t dot = name.rfind(u'.');
  return dot == std::u16string_view::npos ? int(kDocument) : indexForExtension(name.substr(dot));
}

FileIcons& desktopFileIcons() {
  static FileIcons icons;
  return icons;
}

RgbaImage FileIcons::largeIcon(std::u16string_view extension, int size) const {
  return readPng(lookup_.iconFileForName("x" + wideToUtf8(wideLower(extension)), size));
}

}  // namespace zq
