// A file the restore could not put back is named with the machine's reason:
// which folder could not be made, which file could not be written, and why.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "stub/restore_run.h"
#include "stub/stub_texts.h"
#include "stub_test_support.h"
#include "testing/faulty_machine.h"
#include "testing/recording_view.h"

namespace zq {
namespace {

using stubtest::ArchiveRecipe;
using stubtest::OpenArchive;
using stubtest::TargetComputer;
using testing::diskFull;
using testing::FaultyMachine;
using testing::MachineCall;
using testing::MachineFault;
using testing::readOnlyFolder;

const std::u16string kRoot = u"C:\\Restore";
const std::u16string kFolder = u"C:\\Restore\\Manual\\Desktop";
const std::u16string kTarget = kFolder + u"\\report.doc";

TEST(RestoreReasons, EachFailureNamesTheFolderOrFileAndWhy) {
  const std::string folder = wideToUtf8(kFolder);
  const std::string target = wideToUtf8(kTarget);
  struct Case {
    const char* what;
    std::vector<MachineFault> faults;
    bool rootIsAFile = false;
    std::string problem;  // after "Manual: report.doc: "
  };
  const Case cases[] = {
      {"a file where the chosen folder should be", {}, true,
       folder + ": the folder cannot be created (C:\\Restore: a part of the path is not a "
                "folder)"},
      {"a read-only chosen folder", {readOnlyFolder(kRoot)}, false,
       folder + ": the folder cannot be created (C:\\Restore\\Manual: the drive is read-only)"},
      {"a folder that may not be made", {{MachineCall::CreateFolder, kFolder, EACCES}}, false,
       folder + ": the folder cannot be created (" + folder + ": access denied)"},
      {"a file that may not be made", {{MachineCall::OpenForWriting, kFolder, EACCES}}, false,
       target + ": cannot be created (access denied)"},
      {"a full disk", {diskFull(kRoot, 1000)}, false,
       target + ": the disk is full; the file was left as it was"},
      {"a file that cannot take the new one's place", {{MachineCall::MoveFile, kTarget, EACCES}},
       false, target + ": the existing file cannot be replaced (access denied)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TargetComputer computer;
    if (c.rootIsAFile) {
      stubtest::writeText(computer.host(u"C:\\") + "/Restore", "a file, not a folder");
    } else {
      std::filesystem::create_directories(computer.host(kRoot));
    }
    FaultyMachine faulty(computer.machine(), c.faults);
    ScopedMachine scoped(faulty);
    ArchiveRecipe recipe;
    recipe.files = {{"Manual", "desktop", u"", u"C:\\users\\alice\\Desktop\\", u"report.doc",
                     std::string(70000, 'r')}};
    OpenArchive archive(recipe);
    RecordingView view;
    RestoreChoices choices;
    choices.detectFolder = false;
    choices.destinationPath = kRoot;
    const RunOutcome outcome = archive.run(view, choices);
    EXPECT_FALSE(outcome.restored);
    ASSERT_EQ(outcome.programs.size(), 1u);
    EXPECT_EQ(outcome.programs[0].problems,
              std::vector<std::string>{"Manual: report.doc: " + c.problem});
    // The program's own text stays as it is.
    EXPECT_EQ(view.info, std::u16string(stubtext::kLocationErrorStart) + u"Manual" +
                             std::u16string(stubtext::kLocationErrorEnd));
  }
}

}  // namespace
}  // namespace zq
