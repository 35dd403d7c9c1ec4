// The archive writer with worker threads: the same bytes, records, logged
// files and failures as the single-threaded writer, whatever the files and
// wherever the destination fills up, a read fails or Cancel comes.
#include <gtest/gtest.h>

#include <cstdint>

#include "archive_test_support.h"

namespace zq {
namespace {

using testing::Bytes;
using testing::Content;
using testing::MemoryFile;
using testing::seededBytes;
using testing::TestFile;

// Every kind of file the writer treats its own way, and enough small ones
// that chunks of many files are in flight at once.
std::vector<TestFile> mixedFiles() {
  std::vector<TestFile> files = {
      {u"empty.txt", {}},
      {u"one.txt", {'x'}},
      {u"mail.mbx", seededBytes(200000, 1, Content::Text)},
      {u"noise.dat", seededBytes(140000, 2, Content::Random)},
      {u"photo.jpg", seededBytes(70000, 3, Content::Text)},
      {u"zeros.bin", Bytes(65536, 0)},
  };
  for (uint32_t i = 0; i < 24; ++i) {
    files.push_back({u"note" + utf8ToWide(std::to_string(i)) + u".txt",
                     seededBytes(1000 + 500 * i, 10 + i, i % 3 ? Content::Text : Content::Random)});
  }
  return files;
}

// A destination that takes `room` bytes and refuses everything after.
class SmallSink : public ByteSink {
 public:
  explicit SmallSink(size_t room) : room_(room) {}
  bool write(const void* data, size_t count) override {
    if (count > room_) return false;
    room_ -= count;
    const auto* p = static_cast<const uint8_t*>(data);
    bytes.insert(bytes.end(), p, p + count);
    return true;
  }
  Bytes bytes;

 private:
  size_t room_;
};

// What a run over the writer leaves: the bytes the destination took, the
// files told as written (what the log shows), the records, and whether the
// end was written.
struct Story {
  Bytes bytes;
  std::vector<std::u16string> written;
  std::vector<FileRecordBytes> records;
  bool ended = false;
  bool readFailed = false;
  bool cancelled = false;

  bool operator==(const Story&) const = default;
};

struct Trouble {
  size_t room = SIZE_MAX;            // the destination's room
  std::u16string unreadable;         // a file whose second chunk cannot be read
  std::u16string cancelledAt;        // Cancel before this file's second chunk
};

// Stores the files as the entry writer does: on after a read failure,
// stopped by a refusal or a Cancel, and the pending files finished last.
Story store(const std::vector<TestFile>& files, unsigned threads, const std::string& passphrase,
            const Trouble& trouble = {}) {
  SmallSink sink(trouble.room);
  ArchiveWriter writer(sink, 100, !passphrase.empty(), keyTextFromPassphrase(passphrase), threads);
  Story story;
  bool stopped = false;
  for (const TestFile& file : files) {
    MemoryFile input(file.bytes);
    if (file.name == trouble.unreadable) input.failAfterReads = 1;
    int chunks = 0;
    StoreHooks hooks;
    hooks.cancelled = [&] { return file.name == trouble.cancelledAt && ++chunks > 1; };
    hooks.written = [&](const tfilerecord& record) { story.written.push_back(record.filename); };
    const StoreOutcome outcome = writer.storeFile(testing::recordFor(file), &input, hooks);
    story.readFailed |= outcome == StoreOutcome::ReadFailed;
    story.cancelled |= outcome == StoreOutcome::Cancelled;
    if (outcome == StoreOutcome::WriteFailed || outcome == StoreOutcome::Cancelled) {
      stopped = true;
      break;
    }
  }
  const bool finished = writer.finishPending();
  writer.forEachRecord([&](const tfilerecord& record) {
    encodeFileRecord(record, story.records.emplace_back());
    return true;
  });
  story.ended = !stopped && finished && writer.writeEnd(testing::trailerFields());
  story.bytes = std::move(sink.bytes);
  return story;
}

TEST(ThreadedWriting, SameBytesAsOneThread) {
  const std::vector<TestFile> files = mixedFiles();
  for (const std::string passphrase : {"", "correct horse"}) {
    SCOPED_TRACE(passphrase);
    const Story one = store(files, 1, passphrase);
    ASSERT_TRUE(one.ended);
    ASSERT_EQ(one.written.size(), files.size());
    for (unsigned threads : {2u, 4u}) {
      EXPECT_TRUE(store(files, threads, passphrase) == one) << threads << " threads";
    }
  }
}

// A refusal, a read failure or a Cancel anywhere: the destination holds
// what it would with one thread, and the same files are told as written.
TEST(ThreadedWriting, FailuresLeaveWhatOneThreadLeaves) {
  const std::vector<TestFile> files = mixedFiles();
  const size_t whole = store(files, 1, "").bytes.size();
  std::vector<Trouble> troubles;
  for (size_t room : {size_t{0}, size_t{150}, size_t{70000}, size_t{300000}, whole - 2000,
                      whole - 10}) {
    troubles.push_back({room, {}, {}});
  }
  troubles.push_back({SIZE_MAX, u"mail.mbx", {}});
  troubles.push_back({SIZE_MAX, {}, u"noise.dat"});
  troubles.push_back({300000, u"noise.dat", {}});
  for (const Trouble& trouble : troubles) {
    SCOPED_TRACE(::testing::Message() << "room " << trouble.room << ", unreadable "
                                      << wideToUtf8(trouble.unreadable) << ", cancelled at "
                                      << wideToUtf8(trouble.cancelledAt));
    const Story one = store(files, 1, "pass", trouble);
    if (trouble.room < whole || !trouble.cancelledAt.empty()) {
      EXPECT_FALSE(one.ended);
    }
    const Story four = store(files, 4, "pass", trouble);
    EXPECT_EQ(four.bytes, one.bytes);
    EXPECT_EQ(four.written, one.written);
    EXPECT_TRUE(four.records == one.records);
    EXPECT_EQ(four.ended, one.ended);
    EXPECT_EQ(four.readFailed, one.readFailed);
    EXPECT_EQ(four.cancelled, one.cancelled);
  }
}

}  // namespace
}  // namespace zq
