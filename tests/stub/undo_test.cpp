// What a restore replaces is kept, and "--undo" puts it back: the person's
// files, folders moved aside and registry values, never touching what
// changed since or what the restore did not make.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/machine_wrapper.h"
#include "core/paths.h"
#include "core/text.h"
#include "stub/move_aside.h"
#include "stub/path_fingerprints.h"
#include "stub/undo_record.h"
#include "stub/undo_run.h"
#include "stub_test_support.h"
#include "testing/recording_view.h"

namespace zq {
namespace {

using stubtest::ArchiveRecipe;
using stubtest::OpenArchive;
using stubtest::Stored;
using stubtest::TargetComputer;
namespace fs = std::filesystem;

ArchiveRecipe dataRecipe() {
  ArchiveRecipe recipe;
  recipe.files = {{"Manual", "normal", u"", u"C:\\Data\\", u"a.txt", "archive's a"},
                  {"Manual", "normal", u"", u"C:\\Data\\New\\", u"b.txt", "archive's b", 0x21}};
  return recipe;
}

TEST(UndoManifest, LinesReadBackAsWritten) {
  UndoStep value;
  value.kind = UndoStepKind::Value;
  value.root = RegRoot::LocalMachine;
  value.path = u"Software\\Odd\tKey%";
  value.other = u"Name\nwith line";
  value.hadOld = true;
  value.old = RegValue::fromDword(u"", 7);
  value.now = RegValue::fromText(u"", u"\u00FCber");
  UndoStep wrote;
  wrote.kind = UndoStepKind::Wrote;
  wrote.path = u"C:\\Data\\\u65E5\u672C.txt";
  wrote.size = 1ull << 40;
  wrote.writeTime = 133000000000000000ull;
  UndoStep moved;
  moved.kind = UndoStepKind::Moved;
  moved.path = u"C:\\Store";
  moved.other = u"C:\\Store.old";
  for (const UndoStep& step : {value, wrote, moved}) {
    const std::string line = manifestLine(step);
    EXPECT_EQ(std::count(line.begin(), line.end(), '\n'), 1) << line;
    UndoStep back;
    ASSERT_TRUE(parseManifestLine(line.substr(0, line.size() - 1), back)) << line;
    EXPECT_EQ(manifestLine(back), line);
  }
  UndoStep ignored;
  for (const char* damaged : {"", "kept\tC:\\a", "wrote\tC:\\a\t12x\t5", "value\tHKXX\tk\tn\t-\t1:00",
                              "folder\tC:\\bad%2", "unknown\tC:\\a"}) {
    EXPECT_FALSE(parseManifestLine(damaged, ignored)) << damaged;
  }
}

// A restore over the person's data, then --undo: the replaced file, the
// folder moved aside and the value come back; what the restore made goes.
// The paths a run wrote, many more than are kept unmerged: each is found,
// and paths it was not given (a neighbour, another case) are not.
TEST(Undo, WrittenPathsAreRememberedCompactly) {
  PathFingerprints written;
  const auto path = [](int i) {
    return u"c:\\out\\f" + utf8ToWide(std::to_string(i / 500)) + u"\\file-" +
           utf8ToWide(std::to_string(i)) + u".txt";
  };
  for (int i = 0; i < 10000; ++i) written.insert(path(i));
  written.insert(path(17));  // twice is once
  EXPECT_EQ(written.size(), 10000u);
  for (int i = 0; i < 10000; ++i) ASSERT_TRUE(written.contains(path(i))) << i;
  for (int i = 10000; i < 20000; ++i) ASSERT_FALSE(written.contains(path(i))) << i;
  EXPECT_FALSE(written.contains(u"C:\\out\\f0\\file-1.txt"));
}

TEST(Undo, PutsTheLastRestoresOriginalsBack) {
  TargetComputer target;
  Machine& machine = target.machine();
  fs::create_directories(target.host(u"C:\\Data"));
  stubtest::writeText(target.host(u"C:\\Data") + "/a.txt", "bob's a");
  ASSERT_TRUE(machine.setAttributes(u"C:\\Data\\a.txt", kAttrReadOnly));
  fs::create_directories(target.host(u"C:\\Store"));
  stubtest::writeText(target.host(u"C:\\Store") + "/mine.dbx", "bob's mail");
  ASSERT_TRUE(machine.writeValue(RegRoot::CurrentUser, u"Software\\Mail",
                                 RegValue::fromText(u"Store", u"C:\\Store")));

  OpenArchive archive(dataRecipe());
  RecordingView view;
  const RunOutcome outcome = archive.run(view);
  ASSERT_TRUE(outcome.restored) << wideToUtf8(outcome.text);
  EXPECT_EQ(target.content(u"C:\\Data\\a.txt"), "archive's a");
  EXPECT_EQ(target.content(u"C:\\Data\\New\\b.txt"), "archive's b");
  ASSERT_FALSE(outcome.undoRecord.empty());
  EXPECT_TRUE(isInsideFolder(outcome.undoRecord, undoFolder()));

  // A second run of the same restore: a folder moved aside, a value set.
  {
    UndoRecord record(undoFolder());
    RestoreRun run(archive.reader, view, {});
    run.setUndoRecord(&record);
    ASSERT_EQ(moveAside(run, u"C:\\Store"), u"C:\\Store.old");
    ASSERT_TRUE(run.makeFolders(u"C:\\Store"));
    ASSERT_TRUE(run.restoreEntries(u"C:\\Store", u"normal", false, "Manual"));
    std::string why;
    ASSERT_TRUE(record.writeValue(RegRoot::CurrentUser, u"Software\\Mail",
                                  RegValue::fromText(u"Store", u"C:\\Elsewhere"), why));
    ASSERT_TRUE(record.writeValue(RegRoot::CurrentUser, u"Software\\Mail",
                                  RegValue::fromDword(u"Fresh", 1), why));
  }
  UndoOutcome undone = undoLastRestore();
  ASSERT_TRUE(undone.found);
  EXPECT_TRUE(undone.left.empty()) << undone.left.front();
  EXPECT_EQ(target.content(u"C:\\Store\\mine.dbx"), "bob's mail");
  EXPECT_FALSE(fs::exists(target.host(u"C:\\Store.old")));
  EXPECT_EQ(target.content(u"C:\\Store\\a.txt"), "<missing>");
  RegValue value;
  ASSERT_TRUE(machine.readValue(RegRoot::CurrentUser, u"Software\\Mail", u"Store", value));
  EXPECT_EQ(value.text(), u"C:\\Store");
  EXPECT_FALSE(machine.readValue(RegRoot::CurrentUser, u"Software\\Mail", u"Fresh", value));

  // The one before: the restore over C:\Data.
  undone = undoLastRestore();
  ASSERT_TRUE(undone.found);
  EXPECT_EQ(undone.record, outcome.undoRecord);
  EXPECT_TRUE(undone.left.empty()) << undone.left.front();
  EXPECT_EQ(undone.restored, 1u);
  EXPECT_EQ(undone.removed, 1u);
  EXPECT_EQ(target.content(u"C:\\Data\\a.txt"), "bob's a");
  FileInfo info;
  ASSERT_TRUE(machine.fileInfo(u"C:\\Data\\a.txt", info));
  EXPECT_TRUE(info.attributes & kAttrReadOnly);
  EXPECT_FALSE(fs::exists(target.host(u"C:\\Data\\New")));  // its read-only b.txt went too
  EXPECT_FALSE(fs::exists(target.host(outcome.undoRecord)));
  EXPECT_FALSE(undoLastRestore().found);
}

// What changed since the restore, and what the restore did not make, stay;
// those steps stay in the record for a later try.
TEST(Undo, LeavesWhatChangedSinceAndWhatItDidNotMake) {
  TargetComputer target;
  fs::create_directories(target.host(u"C:\\Data"));
  stubtest::writeText(target.host(u"C:\\Data") + "/a.txt", "bob's a");
  OpenArchive archive(dataRecipe());
  RecordingView view;
  ASSERT_TRUE(archive.run(view).restored);
  stubtest::writeText(target.host(u"C:\\Data") + "/a.txt", "edited after the restore");
  stubtest::writeText(target.host(u"C:\\Data\\New") + "/mine.txt", "bob's new file");

  UndoOutcome undone = undoLastRestore();
  ASSERT_TRUE(undone.found);
  ASSERT_EQ(undone.left.size(), 1u);
  EXPECT_NE(undone.left[0].find("C:\\Data\\a.txt: changed since the restore"), std::string::npos)
      << undone.left[0];
  EXPECT_EQ(target.content(u"C:\\Data\\a.txt"), "edited after the restore");
  EXPECT_EQ(target.content(u"C:\\Data\\New\\b.txt"), "<missing>");  // unchanged: removed
  EXPECT_EQ(target.content(u"C:\\Data\\New\\mine.txt"), "bob's new file");

  // Once the person's edit is out of the way, the original comes back.
  fs::remove(target.host(u"C:\\Data\\a.txt"));
  undone = undoLastRestore();
  EXPECT_TRUE(undone.left.empty());
  EXPECT_EQ(target.content(u"C:\\Data\\a.txt"), "bob's a");
  EXPECT_FALSE(undoLastRestore().found);
}

// A machine whose moves of one kind fail, and whose copies to the undo
// folder fail: the original cannot be kept, or the replace fails after it
// was kept.
class MoveTrouble : public MachineWrapper {
 public:
  enum class Fault { Keep, Replace };
  MoveTrouble(Machine& target, Fault fault) : MachineWrapper(target), fault_(fault) {}
  bool moveFile(std::u16string_view from, std::u16string_view to, std::string* error) override {
    const bool fromTemporary = nameOfPath(from).starts_with(u"~zq-");
    if (fault_ == Fault::Replace && fromTemporary) return false;
    if (fault_ == Fault::Keep && isInsideFolder(to, undoFolder())) return false;
    return MachineWrapper::moveFile(from, to, error);
  }
  std::unique_ptr<File> openFile(std::u16string_view path, OpenMode mode,
                                 std::string* error) override {
    // No copy into the record either.
    if (fault_ == Fault::Keep && mode == OpenMode::Write && isInsideFolder(path, undoFolder())) {
      return nullptr;
    }
    return MachineWrapper::openFile(path, mode, error);
  }

 private:
  Fault fault_;
};

TEST(Undo, AFileThatCannotBeKeptIsNotReplaced) {
  for (const auto fault : {MoveTrouble::Fault::Keep, MoveTrouble::Fault::Replace}) {
    SCOPED_TRACE(fault == MoveTrouble::Fault::Keep ? "keep" : "replace");
    TargetComputer target;
    fs::create_directories(target.host(u"C:\\Data"));
    stubtest::writeText(target.host(u"C:\\Data") + "/a.txt", "bob's a");
    MoveTrouble machine(target.machine(), fault);
    ScopedMachine scoped(machine);
    OpenArchive archive(dataRecipe());
    RecordingView view;
    const RunOutcome outcome = archive.run(view);
    EXPECT_FALSE(outcome.restored);
    EXPECT_EQ(target.content(u"C:\\Data\\a.txt"), "bob's a");
    ASSERT_EQ(outcome.programs.at(0).problems.size(), 1u);
    EXPECT_NE(outcome.programs[0].problems[0].find(
                  fault == MoveTrouble::Fault::Keep ? "cannot be kept in the undo folder"
                                                    : "the existing file cannot be replaced"),
              std::string::npos)
        << outcome.programs[0].problems[0];
    for (const auto& file : stubtest::filesBelow(target.host(undoFolder()))) {
      EXPECT_EQ(file.find("/kept/"), std::string::npos) << file;  // nothing left behind
    }
  }
}

}  // namespace
}  // namespace zq
