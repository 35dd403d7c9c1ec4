// Backups to a disc, on a "stdio:" pseudo-drive that writes an image file:
// what lands on the disc and in the program's folder, the archive taken off
// the disc restoring with its own restore program, failures and Cancel, and
// the program itself started with "-auto" as the scheduled task starts it.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "core/machine.h"
#include "testing/recording_view.h"
#include "testing/run_program.h"
#include "tests/archive/backup_test_support.h"
#include "tests/delivery/disc_image.h"
#include "wizard/auto_run.h"
#include "wizard/build_edition.h"

namespace zq {
namespace {

namespace fs = std::filesystem;
using testing::readHost;
using testing::writeHost;

const LocalDateTime kToday{2024, 1, 31, 9, 15, 0};
const std::string kWizard = std::string(ZQ_PROGRAM_DIR) + "/zarvoquilloprime";
const std::string kStubDat = std::string(ZQ_PROGRAM_DIR) + "/stub.dat";
const std::u16string kNotes = u"C:\\users\\alice\\Documents\\Notes.txt";

class DiscRunTest : public testing::SampleComputer {
 protected:
  void SetUp() override {
    SampleComputer::SetUp();
    programHost_ = scratch_.sub("program");
    fs::create_directories(programHost_);
    image_ = scratch_.sub("disc.iso");
  }

  // Alice's documents to a disc image, with the speed of a fast writer
  // remembered (the pseudo-drive offers only 1X).
  Settings documentsToDisc(const std::string& device) {
    Settings s;
    s.destination = DestinationKind::Disc;
    s.backupFileName = u"Home";
    s.burnDevice = utf8ToWide(device);
    s.burnSpeed = 16;
    s.selection[static_cast<size_t>(catalogueIndex("My Documents"))] = true;
    return s;
  }

  AutoRunSetup setup() {
    AutoRunSetup s;
    s.stubPath = kStubDat;
    s.programFolder = machine_->windowsPath(programHost_);
    s.clock = [] { return kToday; };
    return s;
  }

  // Takes the disc's files off the image and restores alice's notes with
  // the archive's own restore program, after they were lost.
  void restoreFromDisc(const std::string& archiveName) {
    const std::string out = scratch_.sub("off-disc");
    fs::remove_all(out);
    ASSERT_TRUE(testing::extractImage(image_, out));
    const std::string notes = readHost(host(kNotes));
    ASSERT_TRUE(fs::remove(host(kNotes)));
    const std::string archive = out + "/" + archiveName;
    fs::permissions(archive, fs::perms::owner_exec, fs::perm_options::add);
    const ProgramRun restore = runProgram({archive, "--detect", "--machine", prefix_});
    EXPECT_EQ(restore.exitCode, 0) << restore.out << restore.err;
    EXPECT_EQ(readHost(host(kNotes)), notes);
  }

  std::string programHost_;
  std::string image_;
};

TEST_F(DiscRunTest, SplitArchiveGoesOnTheDiscAndRestoresFromIt) {
  ASSERT_TRUE(saveSettings(documentsToDisc("stdio:" + image_), Edition::Backup));
  AutoRunSetup split = setup();
  split.edition = Edition::Backup;
  split.companionThreshold = 1;
  RecordingView view;
  const AutoRunOutcome out = runAutomated(split, view);
  ASSERT_TRUE(out.succeeded()) << out.problem << wideToUtf8(out.info);
  EXPECT_EQ(view.title, u"The backup archive was burned successfully!");
  EXPECT_EQ(view.info, u"A total of " + utf8ToWide(std::to_string(out.result.recordCount)) +
                           u" files were backed up.\n\nTo restore the backup simply insert the "
                           u"disc into the destination computer and the wizard will "
                           u"automatically run and guide you through restoring your files.");
  EXPECT_EQ(testing::jolietNames(image_),
            (std::vector<std::string>{"Home.exe", "HomeData.dat", "autorun.inf"}));
  // Only autorun.inf stays in the program's folder.
  std::vector<std::string> left;
  for (const auto& entry : fs::directory_iterator(programHost_)) {
    left.push_back(entry.path().filename().string());
  }
  EXPECT_EQ(left, std::vector<std::string>{"autorun.inf"});
  // The speed list of the pseudo-drive has one entry: the remembered 16X
  // was not offered, so 1X was chosen and saved.
  Settings saved;
  loadSettings(saved, Edition::Backup);
  EXPECT_EQ(saved.burnSpeed, 1);
  EXPECT_EQ(saved.burnDevice, utf8ToWide("stdio:" + image_));
  restoreFromDisc("Home.exe");
}

TEST_F(DiscRunTest, FailedOrCancelledBurnsFailTheRunAndKeepTheEarlierArchive) {
  struct Case {
    const char* what;
    std::string device;
    bool cancel;
    bool reason;
  };
  const Case cases[] = {
      {"full medium", "stdio:/dev/full", false, true},
      {"cancel while writing", "stdio:" + image_, true, false},
  };
  for (const Case& c : cases) {
    writeHost(programHost_ + "/Home.exe", "an earlier archive");
    ASSERT_TRUE(saveSettings(documentsToDisc(c.device), Edition::Transfer));
    RecordingView view;
    if (c.cancel) {
      view.cancelWhen = [](const RecordingView& v) {
        const auto texts = v.texts(RecordingView::Kind::ProgressText);
        return !texts.empty() && texts.back() == u"Burning archive to CD/DVD...";
      };
    }
    const AutoRunOutcome out = runAutomated(setup(), view);
    EXPECT_TRUE(out.ran) << c.what;
    EXPECT_FALSE(out.succeeded()) << c.what;
    EXPECT_EQ(view.title, u"Unable to burn the archive to CD/DVD...") << c.what;
    EXPECT_EQ(view.info.empty(), !c.reason) << c.what << ": " << wideToUtf8(view.info);
    EXPECT_EQ(readHost(programHost_ + "/Home.exe"), "an earlier archive") << c.what;
    EXPECT_FALSE(fs::exists(programHost_ + "/Home.exe.partial")) << c.what;
  }
}

// The program as the scheduled task starts it (headless, without a display):
// the archive on the image restores byte for byte, and the next run adds a
// session beside it.
TEST_F(DiscRunTest, ProgramBurnsUnattendedAndAppendsTheNextRun) {
  const Edition edition = builtEdition();
  Settings saved = documentsToDisc("stdio:" + image_);
  ASSERT_TRUE(saveSettings(saved, edition));
  const ProgramRun first = runProgram({kWizard, "-auto", "--machine", prefix_}, {"DISPLAY"});
  ASSERT_EQ(first.exitCode, 0) << first.out << first.err;
  const std::string done = edition == Edition::Backup
                               ? "The backup archive was burned successfully!"
                               : "The transfer archive was burned successfully!";
  EXPECT_NE(first.out.find(done), std::string::npos) << first.out;
  restoreFromDisc("Home.exe");

  saved.backupFileName = u"Later";
  ASSERT_TRUE(saveSettings(saved, edition));
  const ProgramRun second = runProgram({kWizard, "-auto", "--machine", prefix_}, {"DISPLAY"});
  ASSERT_EQ(second.exitCode, 0) << second.out << second.err;
  EXPECT_EQ(testing::sessionCount(image_), 2);
  EXPECT_EQ(testing::jolietNames(image_),
            (std::vector<std::string>{"Home.exe", "Later.exe", "autorun.inf"}));
  restoreFromDisc("Home.exe");
  restoreFromDisc("Later.exe");

  saved.burnDevice = u"stdio:/dev/full";
  ASSERT_TRUE(saveSettings(saved, edition));
  const ProgramRun full = runProgram({kWizard, "-auto", "--machine", prefix_}, {"DISPLAY"});
  EXPECT_EQ(full.exitCode, 1);
  EXPECT_NE(full.out.find("Unable to burn the archive to CD/DVD..."), std::string::npos)
      << full.out;
}

}  // namespace
}  // namespace zq
