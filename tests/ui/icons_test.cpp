// Our own program icons and the desktop's file-type icons.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <set>

#include "testing/scratch_dir.h"
#include "ui/mime_icons.h"
#include "ui/catalogue_icons.h"

namespace zq {
namespace {

TEST(CatalogueIcons, ThirtyFourDistinctIconsThatFillTheirSquare) {
  std::set<std::vector<uint32_t>> seen;
  for (size_t i = 0; i < kCatalogueIconCount; ++i) {
    const PixelCanvas icon = catalogueIconPixels(i);
    ASSERT_EQ(icon.width(), 16);
    ASSERT_EQ(icon.height(), 16);
    int opaque = 0;
    for (uint32_t p : icon.pixels()) opaque += (p & 0xFF) == 0xFF;
    // Legible at 16 x 16: a solid shape, not a speck or a full square.
    EXPECT_GT(opaque, 256 * 35 / 100) << i;
    EXPECT_LT(opaque, 256) << "icon " << i << " leaves no transparent pixel";
    EXPECT_TRUE(seen.insert(icon.pixels()).second) << "icon " << i << " repeats another";
  }
  EXPECT_EQ(catalogueIconPixels(kCatalogueIconCount).pixels(), std::vector<uint32_t>(256, 0));
}

void write(const std::string& path, const std::string& text) {
  std::ofstream(path) << text;
}

TEST(MimeIconLookup, FindsTheThemePictureOfAFileNamesType) {
  ScratchDir dir("zq-mime");
  const std::string user = dir.sub("user"), system = dir.sub("system");
  for (const std::string& d :
       {user, user + "/mime", system, system + "/mime", system + "/icons",
        system + "/icons/Adwaita", system + "/icons/Adwaita/16x16",
        system + "/icons/Adwaita/16x16/mimetypes", system + "/icons/Adwaita/48x48",
        system + "/icons/Adwaita/48x48/mimetypes", system + "/icons/hicolor",
        system + "/icons/hicolor/16x16", system + "/icons/hicolor/16x16/mimetypes"}) {
    ::mkdir(d.c_str(), 0755);
  }
  write(system + "/mime/globs2",
        "# comment\n50:application/msword:*.doc\n50:text/plain:*.txt\n"
        "50:application/x-compressed-tar:*.tar.gz\n50:application/gzip:*.gz\n"
        "50:image/png:*.png\n40:text/x-readme:README*\n");
  // The user's folder comes first and wins.
  write(user + "/mime/globs2", "60:application/x-mine:*.doc\n");
  write(system + "/mime/generic-icons", "application/msword:x-office-document\n");
  write(system + "/mime/icons", "text/plain:my-text\n");
  for (const std::string& f : {system + "/icons/Adwaita/16x16/mimetypes/x-office-document.png",
                               system + "/icons/Adwaita/48x48/mimetypes/text-x-generic.png",
                               system + "/icons/hicolor/16x16/mimetypes/image-x-generic.png",
                               system + "/icons/Adwaita/16x16/mimetypes/image-png.png"}) {
    write(f, "png");
  }
  MimeIconLookup lookup({user, system}, {"Adwaita", "hicolor"});

  struct Case {
    const char* name;
    const char* mime;
    std::string icon;  // at 16 pixels
  };
  const Case cases[] = {
      // The user's type for .doc has no icon; its generic icon does not exist either.
      {"Report.DOC", "application/x-mine", ""},
      // Type icon list, own name, media generic: the 48 pixel generic one is the nearest.
      {"notes.txt", "text/plain", system + "/icons/Adwaita/48x48/mimetypes/text-x-generic.png"},
      {"a.tar.gz", "application/x-compressed-tar", ""},
      {"photo.png", "image/png", system + "/icons/Adwaita/16x16/mimetypes/image-png.png"},
      {"noextension", "", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(lookup.mimeTypeOf(c.name), c.mime) << c.name;
    EXPECT_EQ(lookup.iconFileForName(c.name, 16), c.icon) << c.name;
  }
  EXPECT_EQ(lookup.iconNamesOf("application/msword"),
            (std::vector<std::string>{"application-msword", "x-office-document",
                                      "application-x-generic"}));
  // Another theme is searched after the first.
  EXPECT_EQ(lookup.iconFile("image-x-generic", 16),
            system + "/icons/hicolor/16x16/mimetypes/image-x-generic.png");
  EXPECT_EQ(lookup.iconFile("../../etc/passwd", 16), "");
}

}  // namespace
}  // namespace zq
