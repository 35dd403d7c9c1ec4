// The program folder rules that both the backup and the restore program use.
#include <gtest/gtest.h>

#include <string>

#include "core/text.h"
#include "programs/pocomail_folders.h"

namespace zq {
namespace {

TEST(PocoMail, FolderValuesResolveAgainstTheDataFolder) {
  const struct {
    std::u16string value, expected;
  } cases[] = {
      {u"", u"C:\\Data\\"},
      {u"M", u"C:\\Data\\"},
      {u"Mail", u"C:\\Data\\Mail"},
      {u"D:\\PocoMail\\Mail", u"D:\\PocoMail\\Mail"},
      {u"\\\\server\\mail", u"\\\\server\\mail"},
      {u"\\Mail", u"\\Mail"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(resolvePocoFolder(u"C:\\Data\\", c.value), c.expected) << wideToUtf8(c.value);
  }
  EXPECT_EQ(resolvePocoFolder(u"C:\\Data", u"Mail"), u"C:\\Data\\Mail");
}

}  // namespace
}  // namespace zq
