#include "ui/exe_icon.h"

#include <gtest/gtest.h>
#include <png.h>

#include "core/machine.h"
#include "testing/sample_machine.h"
#include "testing/sample_program_file.h"
#include "tests/collectors/sample_computer.h"

namespace zq {
namespace {

// A picture of `side` pixels: a red square on a transparent ground, with a
// blue pixel in the top left corner so an upside-down read shows.
PixelCanvas squareIcon(int side) {
  PixelCanvas c(side, side);
  c.fill(side / 4, side / 4, side / 2, side / 2, rgb(200, 0, 0));
  c.set(0, 0, rgb(0, 0, 255));
  return c;
}

std::string pngOf(const PixelCanvas& c) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(c.width());
  image.height = static_cast<png_uint_32>(c.height());
  image.format = PNG_FORMAT_RGBA;
  const std::vector<uint8_t> rgba = c.rgbaBytes();
  png_alloc_size_t size = 0;
  png_image_write_to_memory(&image, nullptr, &size, 0, rgba.data(), 0, nullptr);
  std::string out(size, '\0');
  png_image_write_to_memory(&image, out.data(), &size, 0, rgba.data(), 0, nullptr);
  out.resize(size);
  return out;
}

uint32_t pixel(const RgbaImage& image, int x, int y) {
  const uint8_t* p = &image.bytes[(size_t(y) * image.width + x) * 4];
  return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | p[3];
}

// Every picture form, in a 32- and a 64-bit program file, reads back as drawn.
TEST(ExeIcon, ReadsEachPictureFormAsDrawn) {
  struct Case {
    const char* name;
    std::string picture;
    bool sixtyFourBit;
  };
  const PixelCanvas drawn = squareIcon(32);
  const Case cases[] = {
      {"32 bits", bitmapIconPicture(drawn, 32), false},
      {"24 bits with mask", bitmapIconPicture(drawn, 24), false},
      {"16 colours with mask", bitmapIconPicture(drawn, 4), true},
      {"PNG", pngOf(drawn), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const RgbaImage icon = exeIconFromBytes(programFileWithIcons({c.picture}, c.sixtyFourBit), 32);
    ASSERT_EQ(icon.width, 32);
    ASSERT_EQ(icon.height, 32);
    EXPECT_EQ(pixel(icon, 0, 0), rgb(0, 0, 255));
    EXPECT_EQ(pixel(icon, 16, 16), rgb(200, 0, 0));
    EXPECT_EQ(pixel(icon, 31, 31) & 0xFF, 0u);  // see-through
  }
}

TEST(ExeIcon, TakesTheSmallestPictureAtLeastTheWantedSize) {
  const std::string file = programFileWithIcons({bitmapIconPicture(squareIcon(16), 32),
                                                 bitmapIconPicture(squareIcon(48), 32),
                                                 bitmapIconPicture(squareIcon(32), 32)});
  EXPECT_EQ(exeIconFromBytes(file, 24).width, 32);
  EXPECT_EQ(exeIconFromBytes(file, 48).width, 48);
  EXPECT_EQ(exeIconFromBytes(file, 128).width, 48);  // none so large: the largest
  EXPECT_EQ(exeIconFromBytes(file, 1).width, 16);
}

// Files from another computer may be anything: damaged ones give no picture
// and never read outside their bytes (the sanitizer build checks that).
TEST(ExeIcon, DamagedFilesGiveNoPicture) {
  const std::string good = programFileWithIcons({bitmapIconPicture(squareIcon(32), 32)});
  ASSERT_EQ(exeIconFromBytes(good, 32).width, 32);
  EXPECT_EQ(exeIconFromBytes("", 32).width, 0);
  EXPECT_EQ(exeIconFromBytes("MZ", 32).width, 0);
  EXPECT_EQ(exeIconFromBytes(programFileWithIcons({}), 32).width, 0);
  for (size_t cut = 0; cut < good.size(); cut += 7) {
    EXPECT_EQ(exeIconFromBytes(good.substr(0, cut), 32).width, 0) << cut;
  }
  // Every single byte flipped in turn: whatever is read stays in bounds.
  for (size_t at = 0; at < good.size(); ++at) {
    std::string bad = good;
    bad[at] = static_cast<char>(bad[at] ^ 0xFF);
    const RgbaImage icon = exeIconFromBytes(bad, 32);
    EXPECT_EQ(icon.bytes.size(), size_t(icon.width) * icon.height * 4);
  }
}

TEST(ExeIcon, ReadsAProgramOnTheMachine) {
  SampleMachineRecipe recipe;
  SampleData program;
  program.name = "program";
  program.files = {{u"C:\\Tools\\tool.exe",
                    programFileWithIcons({bitmapIconPicture(squareIcon(32), 32)})},
                   {u"C:\\Tools\\text.exe", "MZ not a program"}};
  recipe.data.push_back(program);
  SampleComputer pc(recipe);
  ASSERT_TRUE(pc.ok());
  EXPECT_EQ(exeIcon(u"c:\\tools\\TOOL.EXE", 128).width, 32);
  EXPECT_EQ(exeIcon(u"C:\\Tools\\text.exe", 128).width, 0);
  EXPECT_EQ(exeIcon(u"C:\\Tools\\missing.exe", 128).width, 0);
}

}  // namespace
}  // namespace zq
