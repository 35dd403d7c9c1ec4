#include "core/resolution_cache.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>

#include "core/text.h"

namespace zq {
namespace {

namespace fs = std::filesystem;

class ResolutionCacheTest : public testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "zq-names-XXXXXX").string();
    root = mkdtemp(pattern.data());
    for (const char* folder : {"Data", "Mixed/Sub"}) fs::create_directories(at(folder));
    for (const char* file : {"Data/Report.TXT", "Data/report.txt", "Data/Only.txt"}) make(file);
  }
  void TearDown() override { fs::remove_all(root); }

  std::string at(const std::string& rest) const { return root + "/" + rest; }
  void make(const std::string& rest) const { std::ofstream(at(rest)) << "x"; }
  // Windows components from "a\b\c".
  std::string resolve(std::string_view path) {
    std::vector<std::u16string> components;
    size_t start = 0;
    for (size_t end; (end = path.find('\\', start)) != std::string_view::npos; start = end + 1) {
      components.push_back(utf8ToWide(path.substr(start, end - start)));
    }
    components.push_back(utf8ToWide(path.substr(start)));
    return cache.resolve(root, components);
  }

  std::string root;
  ResolutionCache cache;
};

// The cache answers what a fresh look at the disk would answer, after every
// kind of change, whoever made it.
TEST_F(ResolutionCacheTest, AnswersAsTheDiskIsNow) {
  struct Step {
    const char* what;
    std::function<void()> change;  // done before the path is resolved
    const char* path;
    const char* expected;  // below root
  } steps[] = {
      {"exact match first", nullptr, "data\\report.txt", "Data/report.txt"},
      {"else the lowest case variant", nullptr, "DATA\\REPORT.txt", "Data/Report.TXT"},
      {"case ignored", nullptr, "data\\ONLY.TXT", "Data/Only.txt"},
      {"missing keeps its case, and so does all after it", nullptr, "Data\\New\\Deeper",
       "Data/New/Deeper"},
      {"a name created", [&] { make("Data/New.txt"); }, "DATA\\new.TXT", "Data/New.txt"},
      {"a folder created", [&] { fs::create_directory(at("Data/New")); }, "data\\NEW\\deeper",
       "Data/New/deeper"},
      {"a file renamed: the old name is gone",
       [&] { fs::rename(at("Data/New.txt"), at("Data/Renamed.txt")); }, "data\\new.txt",
       "Data/new.txt"},
      {"... and the new name is there", nullptr, "data\\RENAMED.TXT", "Data/Renamed.txt"},
      {"a file deleted", [&] { fs::remove(at("Data/Only.txt")); }, "data\\only.txt",
       "Data/only.txt"},
      {"a case variant made by another process",
       [&] { ASSERT_EQ(std::system(("touch '" + at("Data/ONLY.txt") + "'").c_str()), 0); },
       "data\\only.TXT", "Data/ONLY.txt"},
      {"a folder moved away: nothing below it is kept",
       [&] { fs::rename(at("Mixed"), at("Moved")); }, "mixed\\sub", "mixed/sub"},
      {"... it is found where it went", nullptr, "MOVED\\SUB", "Moved/Sub"},
      {"a new folder in its old place is read afresh",
       [&] { fs::create_directories(at("Mixed/SUB")); }, "mixed\\sub", "Mixed/SUB"},
      {"a folder replaced by a link to another",
       [&] {
         fs::remove_all(at("Mixed"));
         fs::create_directory_symlink(at("Moved"), at("Mixed"));
       },
       "mixed\\sub", "Mixed/Sub"},
      {"a file in the middle of a path", nullptr, "Data\\Renamed.txt\\inner",
       "Data/Renamed.txt/inner"},
  };
  for (const Step& step : steps) {
    if (step.change) step.change();
    EXPECT_EQ(resolve(step.path), at(step.expected)) << step.what;
  }
}

TEST_F(ResolutionCacheTest, AKeptFolderIsReadOnce) {
  EXPECT_EQ(resolve("data\\only.txt"), at("Data/Only.txt"));
  const size_t read = cache.foldersRead();
  EXPECT_EQ(read, 2u);  // root and Data
  EXPECT_EQ(cache.keptFolders(), 2u);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(resolve("DATA\\REPORT.txt"), at("Data/Report.TXT"));
  make("Data/Other.txt");
  EXPECT_EQ(resolve("data\\other.TXT"), at("Data/Other.txt"));
  EXPECT_EQ(cache.foldersRead(), read);

  cache.forgetAll();
  EXPECT_EQ(cache.keptFolders(), 0u);
  EXPECT_EQ(resolve("data\\only.txt"), at("Data/Only.txt"));
  EXPECT_EQ(cache.foldersRead(), read + 2);
}

// More change reports than one read of them takes: every one counts.
TEST_F(ResolutionCacheTest, ManyChangesAtOnceAreAllSeen) {
  EXPECT_EQ(resolve("data\\only.txt"), at("Data/Only.txt"));  // Data is kept from here on
  const std::string longName(200, 'n');
  for (int i = 0; i < 300; ++i) make("Data/" + longName + std::to_string(i));
  for (int i : {0, 150, 299}) {
    const std::string name = longName + std::to_string(i);
    std::string upper = name;
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    EXPECT_EQ(resolve("data\\" + upper), at("Data/" + name)) << i;
  }
}

// File systems whose changes the host does not report are looked into
// afresh every time, with the same answers.
TEST_F(ResolutionCacheTest, FoldersWithoutChangeReportsAreNeverKept) {
  struct stat st;
  if (stat("/proc/self", &st) != 0) GTEST_SKIP() << "no /proc";
  EXPECT_EQ(cache.resolve("/proc", {u"SELF", u"STATUS"}), "/proc/self/status");
  EXPECT_EQ(cache.resolve("/proc", {u"self", u"no-such-entry"}), "/proc/self/no-such-entry");
  EXPECT_EQ(cache.keptFolders(), 0u);
}

}  // namespace
}  // namespace zq
