#include "archive/edition.h"

#include <gtest/gtest.h>

namespace zq {
namespace {

TEST(Edition, TitlesAndWording) {
  struct Case {
    bool backupFlag;
    Edition edition;
    std::u16string_view title;
    std::u16string_view announcement;  // "Backing up Photos files..." in its wording
  };
  const Case cases[] = {
      {true, Edition::Backup, u"Zarvo Backup Prime", u"Backing up Photos files..."},
      {false, Edition::Transfer, u"Quillo Transfer Prime", u"Archiving Photos files..."},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(editionOf(c.backupFlag), c.edition);
    EXPECT_EQ(applicationTitle(c.edition), c.title);
    EXPECT_EQ(editionWording(u"Backing up Photos files...", c.edition), c.announcement);
  }
  // Only the words "Backing up" change.
  EXPECT_EQ(editionWording(u"Backup of Backing up", Edition::Transfer), u"Backup of Archiving");
}

}  // namespace
}  // namespace zq
