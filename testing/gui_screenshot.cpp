// Pictures of windows for people to look at: the window's widgets drawn into
// an image of its size (so other windows on the screen never show in it) and
// written as PNG.
#include <FL/Fl.H>
#include <FL/Fl_Image_Surface.H>
#include <FL/Fl_Window.H>
#include <png.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "testing/gui_driver.h"

namespace zq::gui {

bool writeScreenshot(Fl_Window* window, const std::string& path) {
  if (window == nullptr || !window->shown()) return false;
  settle();
  auto surface = std::make_unique<Fl_Image_Surface>(window->w(), window->h());
  surface->set_current();
  surface->draw(window);
  std::unique_ptr<Fl_RGB_Image> image(surface->image());
  surface.reset();
  Fl_Display_Device::display_device()->set_current();
  if (!image || image->d() < 3) return false;

  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  png.width = static_cast<png_uint_32>(image->w());
  png.height = static_cast<png_uint_32>(image->h());
  png.format = image->d() == 4 ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
  const int stride = image->ld() ? image->ld() : image->w() * image->d();
  const auto* pixels = reinterpret_cast<const unsigned char*>(image->data()[0]);
  return png_image_write_to_file(&png, path.c_str(), 0, pixels, stride, nullptr) != 0;
}

void saveScreenshot(Fl_Window* window, std::string_view name) {
  const char* dir = std::getenv("ZQ_SCREENSHOTS_DIR");
  if (dir == nullptr || *dir == '\0') return;
  std::filesystem::create_directories(dir);
  writeScreenshot(window, std::string(dir) + "/" + std::string(name) + ".png");
}

}  // namespace zq::gui
