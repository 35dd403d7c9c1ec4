#include "ui/png_file.h"

#include <png.h>

namespace zq {

namespace {

// Finishes reading a picture whose header was read into `image`.
RgbaImage finishRead(png_image& image) {
  RgbaImage out;
  // Icons are small; a huge picture is not what we asked for.
  if (image.width == 0 || image.height == 0 || image.width > 1024 || image.height > 1024) {
    png_image_free(&image);
    return out;
  }
  image.format = PNG_FORMAT_RGBA;
  std::vector<uint8_t> bytes(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, bytes.data(), 0, nullptr)) {
    png_image_free(&image);
    return out;
  }
  out.width = static_cast<int>(image.width);
  out.height = static_cast<int>(image.height);
  out.bytes = std::move(bytes);
  return out;
}

}  // namespace

RgbaImage readPngFile(const std::string& hostPath) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, hostPath.c_str())) return {};
  return finishRead(image);
}

RgbaImage readPngBytes(std::string_view bytes) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return {};
  return finishRead(image);
}

}  // namespace zq
