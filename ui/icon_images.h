// The toolkit's images of our icons: the 34 program icons in catalogue
// order, and a list of file icons (the plain shapes first, then one image
// per file extension looked up in the desktop's icon theme, cached).
#pragma once

#include <FL/Fl_Image.H>

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ui/mime_icons.h"
#include "ui/pixel_canvas.h"
#include "ui/catalogue_icons.h"

namespace zq {

// An image the toolkit draws, made from our pixels (it owns a copy).
std::unique_ptr<Fl_Image> imageOf(const PixelCanvas& canvas);
std::unique_ptr<Fl_Image> imageOf(const RgbaImage& image);

// The 34 program icons, made once, in catalogue order.
const std::vector<Fl_Image*>& catalogueIconImages();

class FileIcons {
 public:
  // Fixed indexes of the plain shapes.
  enum : int { kDocument = 0, kFolder = 1, kOpenFolder = 2, kDrive = 3, kComputer = 4 };

  explicit FileIcons(MimeIconLookup lookup = MimeIconLookup::forDesktop());

  const std::vector<Fl_Image*>& images() const { return images_; }
  // The small icon index for an extension (".doc"; letter case ignored):
  // the theme's icon for a file of that name, looked up once; the plain
  // document when there is none.
  int indexForExtension(std::u16string_view extension);
  // The same for a file name (its extension).
  int indexForName(std::u16string_view name);
  // The theme's picture of a file type at about `size` pixels; width 0 when none.
  RgbaImage largeIcon(std::u16string_view extension, int size) const;

 private:
  int add(std::unique_ptr<Fl_Image> image);

  MimeIconLookup lookup_;
  std::vector<std::unique_ptr<Fl_Image>> owned_;
  std::vector<Fl_Image*> images_;
  std::map<std::u16string, int> byExtension_;
};

// The file icons of the desktop the program runs on, made once.
FileIcons& desktopFileIcons();

}  // namespace zq
