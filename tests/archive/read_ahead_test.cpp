// The read ahead must be invisible: whatever the plan and whatever the caller
// does between chunks, every file comes out exactly as the reader alone
// gives it (bytes, outcome, reason, progress calls).
#include "archive/read_ahead.h"

#include <gtest/gtest.h>

#include "archive_test_support.h"

namespace zq {
namespace {

using testing::Bytes;
using testing::Content;
using testing::seededBytes;

// What one restoreFile call did, as the caller saw it.
struct Seen {
  RestoreOutcome outcome = RestoreOutcome::Failed;
  std::string why;
  Bytes bytes;
  std::vector<uint64_t> progress;
  bool operator==(const Seen&) const = default;
};

// A request: the record, and after how many chunks the caller cancels
// (-1: never) or its sink refuses to write (-1: never).
struct Ask {
  size_t record;
  int cancelAfter = -1;
  int refuseAfter = -1;
};

class RecordingSink : public ByteSink {
 public:
  explicit RecordingSink(Seen& seen, int refuseAfter) : seen_(seen), refuseAfter_(refuseAfter) {}
  bool write(const void* data, size_t count) override {
    if (refuseAfter_ >= 0 && writes_++ >= refuseAfter_) return false;
    const auto* bytes = static_cast<const uint8_t*>(data);
    seen_.bytes.insert(seen_.bytes.end(), bytes, bytes + count);
    return true;
  }

 private:
  Seen& seen_;
  int refuseAfter_;
  int writes_ = 0;
};

template <typename Restore>
std::vector<Seen> run(const std::vector<Ask>& asks, Restore restore) {
  std::vector<Seen> all;
  for (const Ask& ask : asks) {
    Seen seen;
    RecordingSink sink(seen, ask.refuseAfter);
    RestoreHooks hooks;
    hooks.chunkRestored = [&](uint64_t restored, int64_t) { seen.progress.push_back(restored); };
    hooks.cancelled = [&] { return static_cast<int>(seen.progress.size()) == ask.cancelAfter; };
    seen.outcome = restore(ask.record, sink, hooks, &seen.why);
    all.push_back(std::move(seen));
  }
  return all;
}

TEST(ReadAhead, FilesComeOutAsTheReaderGivesThem) {
  const std::vector<testing::TestFile> files = {
      {u"big.txt", seededBytes(300000, 1, Content::Text)},  // several chunks
      {u"small.bin", seededBytes(100, 2, Content::Random)},
      {u"empty.txt", {}},
      {u"middle.bin", seededBytes(140000, 3, Content::Random)},
      {u"last.txt", seededBytes(70000, 4, Content::Text)},
  };
  struct Case {
    const char* what;
    std::vector<size_t> plan;
    std::vector<Ask> asks;
  } cases[] = {
      {"in the planned order", {0, 1, 3, 4}, {{0}, {1}, {2}, {3}, {4}}},
      {"planned ones left out", {0, 1, 3, 4}, {{0}, {4}}},
      {"out of the planned order", {0, 1, 3, 4}, {{4}, {0}, {3}, {1}}},
      {"one never planned", {3, 4}, {{0}, {3}, {4}}},
      {"a file asked twice", {0, 3}, {{0}, {0}, {3}}},
      {"cancelled inside a file, then the next", {0, 3, 4}, {{0, 2}, {3, 1}, {4}}},
      {"a write refused inside a file, then the next", {0, 3, 4}, {{0, -1, 1}, {3}, {4}}},
      {"records that do not exist", {7, 0}, {{7}, {0}, {9}}},
      {"nothing planned", {}, {{1}, {0}}},
  };
  for (const std::string passphrase : {"", "secret"}) {
    const Bytes body = testing::buildArchive(files, passphrase);
    MemorySource source(body);
    ArchiveReader reader(source);
    ASSERT_TRUE(reader.open(nullptr));
    if (!passphrase.empty()) {
      ASSERT_TRUE(reader.useKeyText(keyTextFromPassphrase(passphrase)));
    }
    ASSERT_TRUE(reader.readRecords(nullptr));
    for (const Case& c : cases) {
      const std::vector<Seen> plain = run(c.asks, [&](auto&&... args) {
        return reader.restoreFile(args...);
      });
      ReadAhead ahead(reader);
      ahead.plan(c.plan);
      const std::vector<Seen> planned = run(c.asks, [&](auto&&... args) {
        return ahead.restoreFile(args...);
      });
      EXPECT_TRUE(planned == plain) << c.what << (passphrase.empty() ? "" : " (enciphered)");
    }
  }
}

}  // namespace
}  // namespace zq
