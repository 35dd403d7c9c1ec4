// The staged faults fail their calls as the real machine would, reason and
// all, and leave everything else to the machine below.
#include "testing/faulty_machine.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <memory>
#include <string>

#include "core/host_file.h"
#include "core/prefix_machine.h"
#include "core/text.h"
#include "testing/sample_machine.h"
#include "testing/scratch_dir.h"

namespace zq {
namespace {

using testing::diskFull;
using testing::FaultyMachine;
using testing::MachineCall;
using testing::MachineFault;
using testing::readFailsAfter;
using testing::readOnlyFolder;
using testing::unreadable;

constexpr std::u16string_view kDocs = u"C:\\users\\alice\\Documents";

class FaultyMachineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    SampleMachineRecipe recipe;
    ASSERT_TRUE(buildSampleMachine(recipe, dir_.path(), error)) << error;
    machine_ = PrefixMachine::open(dir_.path(), error);
    ASSERT_NE(machine_, nullptr) << error;
    write(u"C:\\users\\alice\\Documents\\data.bin", std::string(100, 'd'));
  }

  void write(std::u16string_view path, const std::string& bytes) {
    auto file = machine_->openFile(path, OpenMode::Write);
    ASSERT_TRUE(file && file->write(bytes.data(), bytes.size()) && file->close());
  }

  std::string in(std::u16string_view name) const {
    return wideToUtf8(kDocs) + "\\" + wideToUtf8(name);
  }

  ScratchDir dir_{"zq-faulty"};
  std::unique_ptr<PrefixMachine> machine_;
};

// Each named fault strikes its call inside its folder with the reason the
// real machine gives, and only there.
TEST_F(FaultyMachineTest, EachFaultFailsItsCallWithTheRealReason) {
  const std::u16string docs(kDocs);
  const std::u16string inside = docs + u"\\new";
  using Call = std::function<bool(Machine&, std::u16string_view, std::string*)>;
  const Call create = [](Machine& m, std::u16string_view p, std::string* e) {
    return m.createFolder(p, e);
  };
  const Call openWrite = [](Machine& m, std::u16string_view p, std::string* e) {
    return m.openFile(p, OpenMode::Write, e) != nullptr;
  };
  const Call openRead = [](Machine& m, std::u16string_view p, std::string* e) {
    return m.openFile(p, OpenMode::Read, e) != nullptr;
  };
  const Call move = [&](Machine& m, std::u16string_view p, std::string* e) {
    return m.moveFile(docs + u"\\data.bin", p, e);
  };
  const Call service = [](Machine& m, std::u16string_view p, std::string* e) {
    return m.startService(p, e);
  };
  const struct Case {
    const char* what;
    MachineFault fault;
    Call call;
    std::u16string path;
    std::string error;
  } cases[] = {
      {"read-only: new folder", readOnlyFolder(docs), create, inside,
       in(u"new") + ": the drive is read-only"},
      {"read-only: new file", readOnlyFolder(docs), openWrite, inside,
       in(u"new") + ": the drive is read-only"},
      {"read-only: move into", readOnlyFolder(docs), move, inside,
       in(u"data.bin") + ": the drive is read-only"},
      {"unreadable", unreadable(docs + u"\\data.bin"), openRead, docs + u"\\DATA.BIN",
       "C:\\users\\alice\\Documents\\DATA.BIN: access denied"},
      {"service", {MachineCall::StartService, u"VSS", EACCES}, service, u"VSS",
       "VSS: access denied"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FaultyMachine faulty(*machine_, {c.fault});
    std::string error;
    EXPECT_FALSE(c.call(faulty, c.path, &error));
    EXPECT_EQ(error, c.error);
  }
  // Outside the struck folder the calls go through.
  FaultyMachine faulty(*machine_, {readOnlyFolder(docs)});
  EXPECT_TRUE(faulty.createFolder(u"C:\\users\\alice\\Desktop\\new"));
  EXPECT_TRUE(faulty.openFile(docs + u"\\data.bin", OpenMode::Read));
}

// A full disk takes the bytes it has room for, then fails the write and
// the close; a read error cuts a file short with its reason.
TEST_F(FaultyMachineTest, FullDiskAndReadErrorsAreTheFilesOwnReasons) {
  FaultyMachine faulty(*machine_, {diskFull(std::u16string(kDocs), 10),
                                   readFailsAfter(std::u16string(kDocs) + u"\\data.bin", 30)});
  auto out = faulty.openFile(std::u16string(kDocs) + u"\\out.bin", OpenMode::Write);
  ASSERT_TRUE(out);
  EXPECT_TRUE(out->write("12345678", 8));
  EXPECT_EQ(out->lastError(), "");
  EXPECT_FALSE(out->write("12345678", 8));
  EXPECT_EQ(out->lastError(), in(u"out.bin") + ": the disk is full");
  EXPECT_FALSE(out->close());
  // The room is the disk's: the next file has none left.
  auto next = faulty.openFile(std::u16string(kDocs) + u"\\next.bin", OpenMode::Write);
  ASSERT_TRUE(next);
  EXPECT_FALSE(next->write("1", 1));

  auto source = faulty.openFile(std::u16string(kDocs) + u"\\data.bin", OpenMode::Read);
  ASSERT_TRUE(source);
  char buffer[64];
  EXPECT_EQ(source->read(buffer, 20), 20u);
  EXPECT_EQ(source->lastError(), "");
  EXPECT_EQ(source->read(buffer, 20), 10u);
  EXPECT_EQ(source->lastError(), in(u"data.bin") + ": a device error");
}

// A failed sync fails the close too, as a lost write would; the journal
// keeps what was made to last in its order.
TEST_F(FaultyMachineTest, SyncsAndFlushesAreJournalledAndCanFail) {
  const std::u16string docs(kDocs);
  FaultyMachine faulty(*machine_, {testing::syncFails(docs + u"\\bad.bin"),
                                   {MachineCall::FlushFolder, u"C:\\users\\alice\\Desktop", EIO}});
  auto good = faulty.openFile(docs + u"\\good.bin", OpenMode::Write);
  ASSERT_TRUE(good);
  EXPECT_TRUE(good->sync());
  EXPECT_TRUE(good->close());
  EXPECT_TRUE(faulty.moveFile(docs + u"\\good.bin", docs + u"\\moved.bin"));
  EXPECT_TRUE(faulty.flushFolder(docs));

  auto bad = faulty.openFile(docs + u"\\bad.bin", OpenMode::Write);
  ASSERT_TRUE(bad);
  EXPECT_TRUE(bad->write("x", 1));
  EXPECT_FALSE(bad->sync());
  EXPECT_EQ(bad->lastError(), in(u"bad.bin") + ": a device error");
  EXPECT_FALSE(bad->close());
  std::string error;
  EXPECT_FALSE(faulty.flushFolder(u"C:\\users\\alice\\Desktop", &error));
  EXPECT_EQ(error, "C:\\users\\alice\\Desktop: a device error");

  EXPECT_EQ(faulty.durability(),
            (std::vector<std::u16string>{u"sync " + docs + u"\\good.bin",
                                         u"move " + docs + u"\\good.bin > " + docs + u"\\moved.bin",
                                         u"flush " + docs, u"sync " + docs + u"\\bad.bin",
                                         u"flush C:\\users\\alice\\Desktop"}));
}

}  // namespace
}  // namespace zq
