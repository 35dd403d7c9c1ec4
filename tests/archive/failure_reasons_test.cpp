// A failed backup run names the file and the machine's reason below its own
// texts: on the view, in the result and in the run log.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "archive/backup_run.h"
#include "backup_test_support.h"
#include "core/host_file.h"
#include "core/strings.h"
#include "testing/faulty_machine.h"
#include "testing/recording_view.h"

namespace zq {
namespace {

using testing::diskFull;
using testing::FaultyMachine;
using testing::MachineCall;
using testing::MachineFault;
using testing::readFailsAfter;
using testing::readHost;
using testing::readOnlyFolder;
using testing::unreadable;

const std::u16string kArchive = u"C:\\Backups\\Home.exe";
const std::u16string kPartial = u"C:\\Backups\\Home.exe.partial";
const std::u16string kTrip = u"C:\\users\\alice\\Documents\\Trip";
const std::u16string kFirst = kTrip + u"\\a.txt";
const std::u16string kSecond = kTrip + u"\\b.txt";
const std::u16string kLog =
    u"C:\\users\\alice\\AppData\\Roaming\\Quillo Transfer Prime\\lastlog.html";
constexpr size_t kMyDocuments = 12;

const std::u16string kAccessStart = u"An error occured accessing your My Documents data...\n\n";
const std::u16string kDiskFull =
    u"Unable to write to destination.  Is it possible the disk is full?";

class FailureReasonsTest : public testing::SampleComputer {
 protected:
  void SetUp() override {
    SampleComputer::SetUp();
    put(kFirst, "first");
    put(kSecond, std::string(70000, 'b'));
    std::filesystem::create_directories(host(u"C:\\Backups"));
  }

  // The backup edition's run storing the two files of the Trip folder, or
  // the folder itself.
  BackupResult run(RecordingView& view, const std::u16string& archive = kArchive,
                   bool wholeFolder = false) {
    BackupJob job;
    job.backupEdition = true;
    job.archivePath = archive;
    job.stubPath = stubPath_;
    job.clock = [] { return LocalDateTime{2024, 1, 31, 14, 5, 9}; };
    job.selection[kMyDocuments] = true;
    job.collectors = {{"My Documents", [wholeFolder](Entries& e) {
                         if (wholeFolder) {
                           return e.addFolder(kTrip, u"*", u"", u"", "documents", "My Documents",
                                              true);
                         }
                         return e.addFile(kFirst, u"", "documents", "My Documents") &&
                                e.addFile(kSecond, u"", "documents", "My Documents");
                       }}};
    return runBackup(job, view);
  }
};

// Each fault ends the run with the system's own text (or none), and below it
// the file and the reason the machine gave.
TEST_F(FailureReasonsTest, EachFailureNamesItsFileAndReason) {
  const std::string second = wideToUtf8(kSecond);
  const std::string partial = wideToUtf8(kPartial);
  struct Case {
    const char* what;
    std::vector<MachineFault> faults;
    std::u16string text;  // the run's own reason text
    std::string problem;  // the line below it
    std::u16string archive = kArchive;
  };
  const Case cases[] = {
      {"a file deleted before it was stored",
       {{MachineCall::FileInfo, kSecond, ENOENT}},
       u"",
       second + ": no such file or folder"},
      {"a file deleted before it was opened",
       {{MachineCall::OpenForReading, kSecond, ENOENT}},
       kAccessStart + u"Access denied to:\n" + kSecond +
           u"\n\nMake sure you close any programs that might be accessing this file and then "
           u"try again.",
       second + ": no such file or folder"},
      {"a file that cannot be opened",
       {unreadable(kSecond)},
       kAccessStart + u"Access denied to:\n" + kSecond +
           u"\n\nMake sure you close any programs that might be accessing this file and then "
           u"try again.",
       second + ": access denied"},
      {"a file that fails while read",
       {readFailsAfter(kSecond, 1000)},
       kAccessStart + u"Unable to read from file: \n" + kSecond,
       second + ": a device error"},
      {"a full disk", {diskFull(u"C:\\Backups", 5000)}, kDiskFull, partial + ": the disk is full"},
      {"a read-only destination", {readOnlyFolder(u"C:\\Backups")}, u"",
       partial + ": the drive is read-only"},
      {"a destination folder that cannot be made",
       {{MachineCall::CreateFolder, u"C:\\Backups\\New", EACCES}},
       u"",
       "C:\\Backups\\New: access denied",
       u"C:\\Backups\\New\\Home.exe"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FaultyMachine faulty(*machine_, c.faults);
    ScopedMachine scope(faulty);
    RecordingView view;
    const BackupResult r = run(view, c.archive);
    EXPECT_FALSE(r.succeeded);
    EXPECT_EQ(r.title, u"Unable to complete backup.");
    EXPECT_EQ(r.problem, c.problem);
    const std::u16string info =
        c.text.empty() ? utf8ToWide(c.problem) : c.text + u"\n\n" + utf8ToWide(c.problem);
    EXPECT_EQ(r.info, info);
    EXPECT_EQ(view.info, info);
    const std::string log = readHost(host(kLog));
    EXPECT_NE(log.find("Unable to complete backup.<br>\r\n" +
                       wideToUtf8(replaceAll(escapeLogText(info), u"\n", u"<br>")) + "<br>\r\n"),
              std::string::npos)
        << log;
  }
}

// A name the host allows but no Windows path can hold is told as such, not
// as a file that is not there.
TEST_F(FailureReasonsTest, BackslashInAHostNameIsTold) {
  testing::writeHost(host(kTrip) + "/odd\\name.txt", "odd");
  RecordingView view;
  const BackupResult r = run(view, kArchive, true);
  EXPECT_FALSE(r.succeeded);
  EXPECT_EQ(r.info, kTrip + u"\\odd\\name.txt: the name holds a \"\\\", which no Windows name can");
}

}  // namespace
}  // namespace zq
