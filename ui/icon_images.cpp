#include "ui/icon_images.h"

#include <FL/Fl_RGB_Image.H>

#include "core/text.h"
#include "ui/png_file.h"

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

const std::vector<Fl_Image*>& catalogueIconImages() {
  static std::vector<std::unique_ptr<Fl_Image>> owned;
  static std::vector<Fl_Image*> images;
  if (images.empty()) {
    for (size_t i = 0; i < kCatalogueIconCount; ++i) {
      owned.push_back(imageOf(catalogueIconPixels(i)));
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
    RgbaImage image = readPngFile(lookup_.iconFile(name, kSmallIconSize));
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
  RgbaImage image = readPngFile(lookup_.iconFileForName("x" + wideToUtf8(key), kSmallIconSize));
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
  return readPngFile(lookup_.iconFileForName("x" + wideToUtf8(wideLower(extension)), size));
}

}  // namespace zq
