// The records of a backup wait on the side until the end of the body: what
// comes back is what the record format keeps of what went in, and the body
// is the same byte for byte whether they waited in memory or on disk.
#include <dirent.h>
#include <unistd.h>

#include <cstdlib>

#include <gtest/gtest.h>

#include "archive/record_spill.h"
#include "archive_test_support.h"

namespace zq {
namespace {

using testing::Bytes;
using testing::MemoryFile;
using testing::TestFile;

// A folder of the host for one test, removed with what is in it.
class HostFolder {
 public:
  HostFolder() {
    std::string name = "/tmp/zq-spill-XXXXXX";
    path_ = ::mkdtemp(name.data()) != nullptr ? name : std::string();
  }
  ~HostFolder() {
    if (!path_.empty()) std::system(("rm -rf '" + path_ + "'").c_str());
  }
  const std::string& path() const { return path_; }
  std::vector<std::string> names() const {
    std::vector<std::string> out;
    if (DIR* dir = ::opendir(path_.c_str())) {
      while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..") out.push_back(name);
      }
      ::closedir(dir);
    }
    return out;
  }

 private:
  std::string path_;
};

FileRecordBytes encoded(const tfilerecord& record) {
  FileRecordBytes bytes;
  encodeFileRecord(record, bytes);
  return bytes;
}

// Records that share and do not share their neighbours' texts, texts longer
// than the format keeps, a surrogate pair across the cut, odd numbers.
std::vector<tfilerecord> sampleRecords() {
  std::vector<tfilerecord> records;
  for (int i = 0; i < 40; ++i) {
    tfilerecord r = testing::recordFor({u"note" + utf8ToWide(std::to_string(i)) + u".txt", {}});
    r.filesize = i % 3 == 0 ? -1 : i * 1000;
    r.storedsize = i * 512;
    r.dataoffset = 1024 + i * 4096;
    r.attributes = static_cast<uint8_t>(i);
    r.compressible = static_cast<uint8_t>(i % 2);
    r.creationtime = 40000.0 + i / 7.0;
    if (i % 5 == 0) r.sourcefolder = u"C:\\Other\\";
    if (i % 7 == 0) r.tag = "mail" + std::to_string(i);
    if (i % 11 == 0) r.relativefolder.clear();
    records.push_back(std::move(r));
  }
  tfilerecord longTexts = records[1];
  longTexts.tag = std::string(300, 't');
  longTexts.programname = std::string(80, 'p');
  longTexts.filename = std::u16string(519, u'f') + u"\U0001F600" + u"tail";
  longTexts.sourcefolder = std::u16string(700, u's');
  longTexts.relativefolder = std::u16string(600, u'r');
  records.push_back(longTexts);
  records.push_back(records[2]);  // the same record twice in a row
  records.push_back(tfilerecord{});
  return records;
}

TEST(RecordSpill, GivesBackWhatTheFormatKeeps) {
  const std::vector<tfilerecord> records = sampleRecords();
  HostFolder folder;
  ASSERT_FALSE(folder.path().empty());
  tblowfish cipher;
  cipher.setKey(keyTextFromPassphrase("correct horse"));
  struct Case {
    const char* name;
    bool onDisk;
    const tblowfish* cipher;
    size_t frameBytes;
  };
  const Case cases[] = {
      {"memory, one frame", false, nullptr, RecordSpill::kFrameBytes},
      {"memory, a frame a record", false, nullptr, 1},
      {"disk, small frames", true, nullptr, 300},
      {"disk, enciphered, small frames", true, &cipher, 300},
      {"disk, enciphered, one frame", true, &cipher, RecordSpill::kFrameBytes},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RecordSpill spill(c.cipher, c.frameBytes);
    if (c.onDisk) {
      std::string why;
      std::unique_ptr<ScratchFile> file = ScratchFile::createBeside(folder.path() + "/a.exe", &why);
      ASSERT_TRUE(file) << why;
      spill.useFile(std::move(file));
    }
    for (const tfilerecord& record : records) ASSERT_TRUE(spill.add(record));
    EXPECT_EQ(spill.count(), records.size());
    // Read twice: reading leaves the records as they were, and more may follow.
    for (int pass = 0; pass < 2; ++pass) {
      size_t i = 0;
      std::string why;
      EXPECT_TRUE(spill.forEach(
          [&](const tfilerecord& back) {
            EXPECT_TRUE(i < records.size() && encoded(back) == encoded(records[i])) << "record " << i;
            ++i;
            return true;
          },
          &why))
          << why;
      EXPECT_EQ(i, records.size());
    }
    ASSERT_TRUE(spill.add(records[0]));
    EXPECT_EQ(spill.count(), records.size() + 1);
  }
  // The scratch files had no name in the folder at any time.
  EXPECT_TRUE(folder.names().empty());
}

TEST(RecordSpill, ScratchFileHasNoNameAndReadsBackWhatWasWritten) {
  HostFolder folder;
  ASSERT_FALSE(folder.path().empty());
  std::string why;
  std::unique_ptr<ScratchFile> file = ScratchFile::createBeside(folder.path() + "/a.exe", &why);
  ASSERT_TRUE(file) << why;
  EXPECT_TRUE(folder.names().empty());
  ASSERT_TRUE(file->append("hello ", 6));
  ASSERT_TRUE(file->append("world", 5));
  EXPECT_EQ(file->size(), 11u);
  char back[5] = {};
  ASSERT_TRUE(file->readAt(6, back, 5));
  EXPECT_EQ(std::string(back, 5), "world");
  EXPECT_FALSE(file->readAt(8, back, 5));  // past the end

  EXPECT_FALSE(ScratchFile::createBeside(folder.path() + "/missing/a.exe", &why));
  EXPECT_NE(why.find("cannot create"), std::string::npos) << why;
}

// Many small files in a few folders, some empty: records enough for several
// frames, with and without encryption.
std::vector<TestFile> manySmallFiles() {
  std::vector<TestFile> files;
  for (int i = 0; i < 2500; ++i) {
    const size_t size = i % 9 == 0 ? 0 : static_cast<size_t>(1 + i % 70);
    files.push_back({u"file-" + utf8ToWide(std::to_string(i)) + (i % 4 ? u".txt" : u".jpg"),
                     testing::seededBytes(size, static_cast<uint32_t>(i), testing::Content::Text)});
  }
  return files;
}

struct Written {
  Bytes body;
  std::vector<tfilerecord> records;  // as the writer told them, in order
};

Written writeBody(const std::vector<TestFile>& files, const std::string& passphrase,
                  const std::string& scratchBeside) {
  Written out;
  MemorySink sink;
  ArchiveWriter writer(sink, 0, !passphrase.empty(), keyTextFromPassphrase(passphrase));
  if (!scratchBeside.empty()) {
    std::unique_ptr<ScratchFile> file = ScratchFile::createBeside(scratchBeside, nullptr);
    EXPECT_TRUE(file);
    writer.keepRecordsIn(std::move(file));
  }
  StoreHooks hooks;
  hooks.written = [&](const tfilerecord& record) { out.records.push_back(record); };
  for (size_t i = 0; i < files.size(); ++i) {
    MemoryFile input(files[i].bytes);
    tfilerecord record = testing::recordFor(files[i]);
    record.sourcefolder = u"C:\\Data\\Folder" + utf8ToWide(std::to_string(i / 300)) + u"\\";
    EXPECT_EQ(writer.storeFile(std::move(record), &input, hooks), StoreOutcome::Stored);
  }
  EXPECT_TRUE(writer.writeEnd(testing::trailerFields()));
  out.body = std::move(sink.bytes);
  return out;
}

TEST(Writing, RecordsKeptOnDiskGiveTheSameBody) {
  const std::vector<TestFile> files = manySmallFiles();
  HostFolder folder;
  ASSERT_FALSE(folder.path().empty());
  for (const std::string passphrase : {"", "correct horse"}) {
    SCOPED_TRACE(passphrase);
    const Written inMemory = writeBody(files, passphrase, "");
    const Written onDisk = writeBody(files, passphrase, folder.path() + "/Home.exe");
    ASSERT_EQ(onDisk.records.size(), files.size());
    EXPECT_TRUE(inMemory.body == onDisk.body);

    // The record area is every record the writer told of, encoded (and
    // enciphered) in store order, as a writer that kept them all in a list
    // writes it.
    const size_t area = files.size() * kFileRecordSize;
    ASSERT_GT(onDisk.body.size(), area + kTrailerSize);
    const size_t start = onDisk.body.size() - kTrailerSize - area;
    tblowfish cipher;
    cipher.setKey(keyTextFromPassphrase(passphrase));
    for (size_t i = 0; i < files.size(); ++i) {
      FileRecordBytes expected = encoded(onDisk.records[i]);
      if (!passphrase.empty()) cipher.encryptBytes(expected.data(), expected.size());
      ASSERT_TRUE(std::equal(expected.begin(), expected.end(),
                             onDisk.body.begin() + static_cast<ptrdiff_t>(start + i * kFileRecordSize)))
          << "record " << i;
    }
  }
  EXPECT_TRUE(folder.names().empty());
}

}  // namespace
}  // namespace zq
