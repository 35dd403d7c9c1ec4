#include "ui/text_box.h"

// GoogleTest before FLTK's drawing header, which brings X11's macros (None).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <FL/fl_draw.H>

#include "testing/gui_driver.h"
#include "ui/look.h"

namespace zq {
namespace {

using ::testing::ElementsAreArray;

TEST(TextBox, WrapsAtSpacesAndLineBreaksAndBreaksWordsThatCannotFit) {
  ZQ_NEED_DISPLAY();
  fl_font(look::kFont, look::kFontSize);
  struct Case {
    const char* text;
    const char* widthOf;  // the line is as wide as this text
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"", "x", {""}},
      {"short", "short", {"short"}},
      {"one two three", "one two", {"one two", "three"}},
      {"one two three", "one two thre", {"one two", "three"}},
      {"one\ntwo", "one two three", {"one", "two"}},
      {"one\n\ntwo", "one two three", {"one", "", "two"}},
      {"xxxxxxxxxxxxxxxx", "xxxxxxxx", {"xxxxxxxx", "xxxxxxxx"}},
      {"a  b", "a", {"a", "b"}},
      {"C:\\Backups\\Archive.exe", "C:\\Backups\\Arch", {"C:\\Backups\\", "Archive.exe"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const int width = static_cast<int>(fl_width(c.widthOf) + 0.5);
    EXPECT_THAT(wrapLines(c.text, width), ElementsAreArray(c.lines));
  }
}

TEST(TextBox, MeasuresWhatItDrawsAndKeepsMarkersAsText) {
  ZQ_NEED_DISPLAY();
  TextBox box(0, 0, 100, 20, "mail@example.com & more text to wrap over lines");
  EXPECT_STREQ(box.text(), "mail@example.com & more text to wrap over lines");
  fl_font(look::kFont, look::kFontSize);
  const int lines = static_cast<int>(wrapLines(box.text(), 100).size());
  EXPECT_GT(lines, 1);
  EXPECT_EQ(box.heightFor(100), lines * fl_height());
  EXPECT_LE(box.widthFor(100), 100);
}

}  // namespace
}  // namespace zq
