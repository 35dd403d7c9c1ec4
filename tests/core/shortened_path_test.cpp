#include "core/shortened_path.h"

#include <gtest/gtest.h>

#include "core/text.h"

namespace zq {
namespace {

// One pixel per UTF-16 unit; records nothing.
class UnitWidthView : public ProgressView {
 public:
  void setTitle(const std::u16string&) override {}
  void setProgressText(const std::u16string&) override {}
  void setProgressBar(int) override {}
  void setInfoText(const std::u16string&) override {}
  int textWidth(std::u16string_view text) override { return static_cast<int>(text.size()); }
  void pump() override {}
  bool cancelled() override { return false; }
};

TEST(ShortenedPath, KeepsTheTailThatFitsFromAFolderBoundary) {
  const std::u16string path = u"C:\\Users\\alice\\Documents\\Projects\\Garden";  // 40 units
  const struct {
    int width;
    std::u16string_view shown;
  } cases[] = {
      {40, path},                                  // fits as it is
      {39, u"...\\alice\\Documents\\Projects\\Garden"},  // from the first "\" of the tail
      {20, u"...\\Projects\\Garden"},
      {10, u"...\\Garden"},  // exactly the width
      {9, u"...Garden"},     // a "\" one before the tail would be one too wide
      {5, u"...en"},
      {3, u"..."},
  };
  UnitWidthView view;
  for (const auto& c : cases) {
    const std::u16string shown = shortenPathToFit(path, c.width, view);
    EXPECT_EQ(shown, c.shown) << c.width;
    EXPECT_LE(view.textWidth(shown), c.width) << wideToUtf8(shown);
  }
  EXPECT_EQ(shortenPathToFit(u"", 0, view), u"");
}

}  // namespace
}  // namespace zq
