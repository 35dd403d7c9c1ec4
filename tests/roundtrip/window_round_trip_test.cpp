// The archive as a person meets it on a computer with a display: started as
// a process on a virtual display of the test's own and driven with real key
// presses and clicks (xdotool) on its windows.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "archive/format.h"
#include "core/text.h"
#include "testing/round_trip.h"
#include "testing/run_program.h"
#include "testing/sample_messengers_media.h"
#include "testing/scratch_dir.h"

namespace zq {
namespace {

using namespace std::chrono_literals;

bool haveTools() {
  return access("/usr/bin/Xvfb", X_OK) == 0 && access("/usr/bin/xdotool", X_OK) == 0;
}

// A virtual display of this test's own, so that no other window lies over
// the ones it clicks on; the server picks a free display number. While it
// lives, DISPLAY names it (programs started from here inherit it).
class PrivateDisplay {
 public:
  PrivateDisplay() {
    int fds[2];
    if (pipe(fds) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      close(fds[0]);
      const int quiet = open("/dev/null", O_WRONLY);
      dup2(quiet, 1);
      dup2(quiet, 2);
      const std::string fd = std::to_string(fds[1]);
      execl("/usr/bin/Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24",
            "-nolisten", "tcp", static_cast<char*>(nullptr));
      _exit(127);
    }
    close(fds[1]);
    std::string number;
    char c;
    while (read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    close(fds[0]);
    if (number.empty()) return;
    name_ = ":" + number;
    const char* previous = std::getenv("DISPLAY");
    if (previous != nullptr) previous_ = previous;
    setenv("DISPLAY", name_.c_str(), 1);
  }
  ~PrivateDisplay() {
    if (previous_.empty()) {
      unsetenv("DISPLAY");
    } else {
      setenv("DISPLAY", previous_.c_str(), 1);
    }
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
  }
  const std::string& name() const { return name_; }

 private:
  pid_t pid_ = -1;
  std::string name_;
  std::string previous_;
};

// One program run in the background, its output kept in a file.
class Background {
 public:
  Background(const std::vector<std::string>& argv, const std::string& outPath) {
    pid_ = fork();
    if (pid_ == 0) {
      const int in = open("/dev/null", O_RDONLY);
      const int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      dup2(in, 0);
      dup2(out, 1);
      dup2(out, 2);
      std::vector<char*> args;
      for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
      args.push_back(nullptr);
      execv(args[0], args.data());
      _exit(127);
    }
  }
  ~Background() {
    if (pid_ > 0 && exitCode_ < 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }
  // The exit status once the program has ended; -1 while it runs.
  int poll() {
    if (exitCode_ >= 0 || pid_ <= 0) return exitCode_;
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
      exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128;
    }
    return exitCode_;
  }

 private:
  pid_t pid_ = -1;
  int exitCode_ = -1;
};

std::string xdotool(const std::vector<std::string>& args) {
  std::vector<std::string> argv = {"/usr/bin/xdotool"};
  argv.insert(argv.end(), args.begin(), args.end());
  std::string out = runProgram(argv).out;
  while (!out.empty() && out.back() == '\n') out.pop_back();
  return out;
}

// The id of the shown window whose caption is exactly `caption`; empty when
// it does not appear within a few seconds.
std::string waitForWindow(const std::string& caption) {
  for (int i = 0; i < 100; ++i) {
    std::string id = xdotool({"search", "--onlyvisible", "--name", "^" + caption + "$"});
    if (!id.empty()) return id.substr(0, id.find('\n'));
    std::this_thread::sleep_for(100ms);
  }
  return {};
}

void typeInto(const std::string& window, const std::string& text) {
  xdotool({"windowfocus", "--sync", window});
  xdotool({"type", "--delay", "5", text});
}

void key(const std::string& window, const std::string& name) {
  xdotool({"windowfocus", "--sync", window});
  xdotool({"key", name});
  std::this_thread::sleep_for(150ms);
}

void click(const std::string& window, int x, int y) {
  xdotool({"mousemove", "--window", window, std::to_string(x), std::to_string(y), "click", "1"});
  std::this_thread::sleep_for(150ms);
}

// Our writer names the transfer product in every archive; an archive whose
// trailer names the backup edition gets that edition's pages (the program
// list among them).
void nameTheBackupEdition(const std::string& archive) {
  std::fstream file(archive, std::ios::binary | std::ios::in | std::ios::out);
  file.seekp(-static_cast<std::streamoff>(kTrailerSize - trailer_field::kProductName), std::ios::end);
  const std::string name = "Zarvo Backup Prime";
  file.put(static_cast<char>(name.size()));
  file.write(name.data(), static_cast<std::streamsize>(name.size()));
  ASSERT_TRUE(file.good());
}

SampleMachineRecipe alicesComputer() {
  SampleMachineRecipe recipe;
  recipe.data.push_back(sampleSkype());
  return recipe;
}

SampleMachineRecipe bobsComputer() {
  SampleMachineRecipe recipe;
  recipe.user = u"bob";
  recipe.computer = u"BOB-PC";
  recipe.data = {};
  return recipe;
}

// Places in the wizard window (its layout is fixed).
constexpr int kSecondListRow[] = {300, 81};  // rows of 18 pixels from y 54
constexpr int kSpecifyFolder[] = {190, 184};
constexpr int kFolderField[] = {300, 215};

TEST(WindowRoundTrip, APersonUnticksAProgramAndRestoresTheRestIntoAChosenFolder) {
  if (!haveTools()) GTEST_SKIP() << "needs Xvfb and xdotool (scripts/install-deps.sh)";
  const PrivateDisplay display;
  ASSERT_FALSE(display.name().empty()) << "Xvfb did not start";
  TransferRoundTrip trip(alicesComputer(), bobsComputer());
  ASSERT_TRUE(trip.ready()) << trip.error();
  BackupJob job;
  job.backupEdition = true;
  job.encrypt = true;
  job.passphrase = u"Garden Party";
  const BackupResult backup = trip.backup({"My Documents", "Skype"}, job);
  ASSERT_TRUE(backup.succeeded) << wideToUtf8(backup.errorText) << backup.problem;
  nameTheBackupEdition(trip.archive());

  const std::string log = trip.dir().sub("window.log");
  Background archive({trip.archive(), "--machine", trip.targetPrefix()}, log);

  const std::string dialog = waitForWindow("Specify a PassPhrase");
  ASSERT_FALSE(dialog.empty()) << "no passphrase dialog";
  typeInto(dialog, "Garden Party");
  key(dialog, "Return");

  const std::string wizard = waitForWindow("Zarvo Backup Prime Restore Wizard");
  ASSERT_FALSE(wizard.empty()) << "no wizard window";
  key(wizard, "Return");                                // welcome -> programs
  click(wizard, kSecondListRow[0], kSecondListRow[1]);  // Skype's row
  key(wizard, "space");                                 // unticks it
  key(wizard, "Return");                                // -> destination
  click(wizard, kSpecifyFolder[0], kSpecifyFolder[1]);
  click(wizard, kFolderField[0], kFolderField[1]);
  typeInto(wizard, "D:\\Restored");
  key(wizard, "Return");  // -> ready
  key(wizard, "Return");  // Restore!
  // Enter presses Finish once the run has ended.
  for (int i = 0; i < 100 && archive.poll() < 0; ++i) {
    std::this_thread::sleep_for(200ms);
    if (archive.poll() < 0) key(wizard, "Return");
  }
  ASSERT_EQ(archive.poll(), 0) << std::ifstream(log).rdbuf();

  EXPECT_EQ(trip.targetFilesBelow(u"D:\\Restored\\"),
            (std::vector<std::u16string>{u"Budget 2023.xls", u"Gr\u00fc\u00dfe an Oma.txt",
                                         u"Letter to Bob.doc", u"Notes.txt",
                                         u"Projects\\Garden\\Plan.txt"}));

  // The same archive without a display: everything, each to its own place.
  const ProgramRun detect = trip.restore({"--detect"}, "Garden Party");
  ASSERT_EQ(detect.exitCode, 0) << detect.out << detect.err;
  EXPECT_NE(detect.out.find("  Skype: restored"), std::string::npos) << detect.out;
  EXPECT_EQ(trip.targetContent(u"C:\\users\\bob\\Documents\\Notes.txt"),
            trip.sourceContent(u"C:\\users\\alice\\Documents\\Notes.txt"));
}

TEST(WindowRoundTrip, WithoutUsableFontsTheWindowsStillShow) {
  if (!haveTools()) GTEST_SKIP() << "needs Xvfb and xdotool (scripts/install-deps.sh)";
  const PrivateDisplay display;
  ASSERT_FALSE(display.name().empty()) << "Xvfb did not start";
  // A restore program that carries no archive, on a computer whose font
  // set-up names no font at all.
  const ScratchDir dir("zq-nofonts");
  const std::string program = dir.sub("Bare.exe");
  std::filesystem::copy_file(std::string(ZQ_PROGRAM_DIR) + "/stub.dat", program);
  std::filesystem::permissions(program, std::filesystem::perms::owner_exec,
                               std::filesystem::perm_options::add);
  std::ofstream(dir.sub("fonts.conf")) << "<?xml version=\"1.0\"?>\n<fontconfig></fontconfig>\n";
  std::filesystem::create_directory(dir.sub("tmp"));
  setenv("FONTCONFIG_FILE", dir.sub("fonts.conf").c_str(), 1);
  setenv("TMPDIR", dir.sub("tmp").c_str(), 1);
  Background bare({program}, dir.sub("out.log"));
  unsetenv("FONTCONFIG_FILE");
  unsetenv("TMPDIR");

  const std::string box = waitForWindow("Error");
  ASSERT_FALSE(box.empty()) << std::ifstream(dir.sub("out.log")).rdbuf();
  for (int i = 0; i < 50 && bare.poll() < 0; ++i) {
    key(box, "Return");
    std::this_thread::sleep_for(100ms);
  }
  EXPECT_EQ(bare.poll(), 2) << std::ifstream(dir.sub("out.log")).rdbuf();
  // The fonts it wrote for itself are gone again.
  EXPECT_TRUE(std::filesystem::is_empty(dir.sub("tmp")));
}

}  // namespace
}  // namespace zq
