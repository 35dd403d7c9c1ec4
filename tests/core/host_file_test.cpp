#include "core/host_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace zq {
namespace {

namespace fs = std::filesystem;

class HostFile : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("zq-host-file-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  std::string at(const std::string& name) const { return (dir / name).string(); }
  std::vector<std::string> names() const {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(dir)) out.push_back(e.path().filename().string());
    return out;
  }
  fs::path dir;
};

TEST_F(HostFile, ReplaceWritesTheNewBytesInOneStepAndLeavesNoTemporary) {
  const std::string path = at("user.reg");
  std::string error;
  ASSERT_TRUE(replaceHostFile(path, "first", 0600, error)) << error;
  ASSERT_TRUE(replaceHostFile(path, "second", 0640, error)) << error;
  std::string bytes;
  ASSERT_TRUE(readHostFile(path, 100, bytes, error)) << error;
  EXPECT_EQ(bytes, "second");
  EXPECT_EQ(names(), std::vector<std::string>{"user.reg"});
  struct stat st {};
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);

  // A link in the target's place is replaced, never written through.
  const std::string elsewhere = at("elsewhere");
  std::ofstream(elsewhere) << "keep";
  fs::create_symlink(elsewhere, at("linked"));
  ASSERT_TRUE(replaceHostFile(at("linked"), "new", 0600, error)) << error;
  ASSERT_TRUE(readHostFile(elsewhere, 100, bytes, error));
  EXPECT_EQ(bytes, "keep");
  EXPECT_FALSE(fs::is_symlink(at("linked")));
}

TEST_F(HostFile, FailuresSayWhyAndLeaveNothingBehind) {
  std::string bytes, error;
  EXPECT_FALSE(replaceHostFile(at("no-such-folder/user.reg"), "x", 0600, error));
  EXPECT_EQ(error, at("no-such-folder/user.reg") + ": cannot be saved: no such file or folder");

  EXPECT_FALSE(readHostFile(at("absent"), 100, bytes, error));
  EXPECT_EQ(error, at("absent") + ": cannot be read: no such file or folder");

  std::ofstream(at("big")) << std::string(101, 'b');
  EXPECT_FALSE(readHostFile(at("big"), 100, bytes, error));
  EXPECT_EQ(error, at("big") + ": cannot be read: the file is too large");
  EXPECT_TRUE(bytes.empty());

  ASSERT_EQ(::mkfifo(at("pipe").c_str(), 0600), 0);
  EXPECT_FALSE(readHostFile(at("pipe"), 100, bytes, error));  // never blocks on a pipe
  EXPECT_EQ(error, at("pipe") + ": cannot be read: not a file (a device or pipe)");
  EXPECT_FALSE(readHostFile(dir.string(), 100, bytes, error));
}

TEST(HostFileReasons, OneTextPerErrorNumber) {
  EXPECT_EQ(hostErrorText(ENOSPC), "the disk is full");
  EXPECT_EQ(hostErrorText(EACCES), hostErrorText(EPERM));
  EXPECT_EQ(hostErrorText(kErrFolderAcrossDrives), "a folder cannot be moved to another drive");
  EXPECT_FALSE(runningProgramPath().empty());
}

}  // namespace
}  // namespace zq
