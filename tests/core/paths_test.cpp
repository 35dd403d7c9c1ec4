#include "core/paths.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zq {
namespace {

TEST(Paths, TrailingSeparators) {
  EXPECT_EQ(addBackslash(u""), u"");  // an empty parent gives no leading "\"
  EXPECT_EQ(addBackslash(u"C:"), u"C:\\");
  EXPECT_EQ(addBackslash(u"C:\\x\\"), u"C:\\x\\");
  EXPECT_EQ(addBackslash(addBackslash(u"") + u"") + u"mail", u"mail");
  EXPECT_EQ(removeBackslash(u"C:\\x\\"), u"C:\\x");
  EXPECT_EQ(removeBackslash(u"C:\\x\\\\"), u"C:\\x\\");  // only one comes off
  EXPECT_EQ(removeBackslash(u""), u"");
  EXPECT_EQ(stripTrailingBackslashes(u"C:\\x\\\\"), u"C:\\x");  // all of them
  EXPECT_EQ(stripTrailingBackslashes(u"C:\\x"), u"C:\\x");
  EXPECT_EQ(stripTrailingBackslashes(u"\\\\"), u"");
  EXPECT_EQ(addSlash(u"/pub"), u"/pub/");
  EXPECT_EQ(addSlash(u"/pub/"), u"/pub/");
  EXPECT_EQ(addSlash(u""), u"");
  EXPECT_EQ(slashesToBackslashes(u"a/b\\c/"), u"a\\b\\c\\");
}

TEST(Paths, BelowAFolder) {
  EXPECT_EQ(below(u"C:\\Users\\al", u"Skype"), u"C:\\Users\\al\\Skype");
  EXPECT_EQ(below(u"C:\\Users\\al\\", u"Skype\\"), u"C:\\Users\\al\\Skype\\");
  EXPECT_EQ(below(u"", u"Skype"), u"");  // an unknown folder: nowhere, not "Skype"
}

TEST(Paths, InsideAFolder) {
  const struct {
    std::u16string_view path, folder;
    bool inside;
  } cases[] = {
      {u"C:\\Data\\a.txt", u"C:\\Data", true},
      {u"c:\\data\\Sub\\a.txt", u"C:\\DATA\\", true},
      {u"C:\\Data", u"C:\\Data\\", true},  // the folder itself
      {u"C:\\Data\\", u"C:\\Data", true},
      {u"C:\\Data2\\a.txt", u"C:\\Data", false},  // a longer name is another folder
      {u"C:\\Dat", u"C:\\Data", false},
      {u"D:\\Data\\a.txt", u"C:\\Data", false},
      {u"C:\\a.txt", u"C:\\", true},
      {u"C:\\a.txt", u"", false},  // an empty folder holds nothing
      {u"Software\\Wine\\Drives", u"Software\\Wine\\Drives", true},
      {u"Software\\Wine\\DrivesX", u"Software\\Wine\\Drives", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(isInsideFolder(c.path, c.folder), c.inside)
        << std::string(c.path.begin(), c.path.end()) << " in "
        << std::string(c.folder.begin(), c.folder.end());
  }
}

TEST(Paths, PartsOfAPath) {
  struct Case {
    std::u16string path, folder, name, extension;
  };
  const std::vector<Case> cases = {
      {u"C:\\Mail\\Inbox.dbx", u"C:\\Mail\\", u"Inbox.dbx", u".dbx"},
      {u"C:\\Mail\\", u"C:\\Mail\\", u"", u""},
      {u"Inbox.dbx", u"", u"Inbox.dbx", u".dbx"},
      {u"archive.tar.gz", u"", u"archive.tar.gz", u".gz"},
      {u"C:\\Users\\john.doe\\notes", u"C:\\Users\\john.doe\\", u"notes", u""},
      {u"C:\\x\\.profile", u"C:\\x\\", u".profile", u".profile"},
      {u"C:\\x\\name.", u"C:\\x\\", u"name.", u"."},
      {u"", u"", u"", u""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(folderOfPath(c.path), c.folder);
    EXPECT_EQ(nameOfPath(c.path), c.name);
    EXPECT_EQ(extensionOfPath(c.path), c.extension);
  }
}

}  // namespace
}  // namespace zq
