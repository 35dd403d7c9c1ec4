// Reading an archive body: the trailer, the passphrase check, the records and
// the restoring of one file from its chunks. Nothing read from the body is
// trusted before it is checked against the body's size, and nothing is
// allocated by a number read from it; every fault comes back as a reason
// that names the structure ("record 3: data offset 123 lies outside the data
// area ...").
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "archive/byte_io.h"
#include "archive/format.h"
#include "core/blowfish.h"

namespace zq {

// True when `keyText` deciphers the stored check block to the known block.
bool checkBlockOpens(std::string_view keyText, uint32_t checkleft, uint32_t checkright);

enum class RestoreOutcome {
  Restored,   // every chunk of the file went to the sink
  Cancelled,  // stopped after a chunk; what was written stays
  Failed,     // damage or a refused write; the reason says which
};

struct RestoreHooks {
  // Asked after every chunk; true stops the file there.
  std::function<bool()> cancelled;
  // Told after every chunk: bytes restored so far of the record's filesize.
  std::function<void(uint64_t restored, int64_t filesize)> chunkRestored;
};

// Where restoring one file stands between its chunks (ArchiveReader::nextChunk).
struct ChunkCursor {
  int64_t position = -1;  // offset of the next chunk header; -1 before the first
  int64_t consumed = 0;   // stored payload bytes so far
  int64_t restored = 0;   // restored bytes so far
};

// One chunk decoded: `length` bytes at `data` (in the buffers passed to
// nextChunk), `last` when the chunk is marked last, `restored` the bytes of
// the file restored with it.
struct DecodedChunk {
  const uint8_t* data = nullptr;
  uint32_t length = 0;
  bool last = false;
  int64_t restored = 0;
};

enum class ChunkStep {
  Chunk,   // a chunk was decoded
  End,     // the file is whole: nothing more to write
  Failed,  // damage; the reason says which
};

// The buffers one caller of nextChunk decodes into.
struct ChunkBuffers {
  std::vector<uint8_t> payload;
  std::vector<uint8_t> decoded;
};

// The part of restoring a file that stays with the caller: writes the
// chunks `next` gives to the sink, the hooks between them, until the chunk
// marked last, the end, a failure or a cancel. restoreFile is this with
// ArchiveReader::nextChunk as the source of chunks.
using ChunkSource = std::function<ChunkStep(DecodedChunk& out, std::string* why)>;
RestoreOutcome writeChunks(size_t index, int64_t filesize, const ChunkSource& next,
                           ByteSink& sink, const RestoreHooks& hooks, std::string* why);

class ArchiveReader {
 public:
  // The body stays owned by the caller and must outlive the reader.
  explicit ArchiveReader(ByteSource& body);
  ~ArchiveReader();
  ArchiveReader(const ArchiveReader&) = delete;
  ArchiveReader& operator=(const ArchiveReader&) = delete;

  // Reads and checks the trailer: the body holds at least a trailer, the
  // trailer begins with the marker and its records fit in the body. False
  // with a reason when the body is not an archive.
  bool open(std::string* why);
  const tarchivetrailer& trailer() const { return trailer_; }
  bool encrypted() const { return trailer_.encrypted != 0; }

  // For an encrypted archive: checks the key text against the check block
  // and, when it is right, keeps a cipher keyed with it for records and
  // payloads. False (and nothing kept) for a wrong key text.
  bool useKeyText(std::string_view keyText);

  // Reads (and, encrypted, deciphers) the records once, front to back. False
  // with a reason when the archive is not open, is encrypted without an
  // accepted key text, or a record cannot be read. A record without the
  // marker ends the list: it and every later one are left out and `note`
  // says so; the result is true.
  //
  // An archive may hold a million records, so of each only its label and
  // whether it holds data stay in memory (a few bytes); the record itself
  // is read again when it is asked for (readRecord).
  bool readRecords(std::string* note);
  size_t recordCount() const { return entries_.size(); }

  // A record's program name and tag: what the restore sorts records by.
  struct Label {
    std::string programname;
    std::string tag;
  };
  // The distinct labels of the records, first met first.
  const std::vector<Label>& labels() const { return labels_; }
  // The label of record `index` (an index into labels()).
  uint32_t labelOf(size_t index) const { return entries_[index] & kLabelBits; }
  // Whether record `index` stores data (its filesize is above 0).
  bool holdsData(size_t index) const { return (entries_[index] & kHoldsData) != 0; }

  // Reads record `index` from the body. False with a reason when there is
  // no such record or it can no longer be read. Like nextChunk it changes
  // nothing of the reader, so several threads may call it at once.
  bool readRecord(size_t index, tfilerecord& out, std::string* why) const;

  // Where the data stream ends and the record area begins.
  int64_t dataEnd() const { return dataEnd_; }

  // Writes the restored bytes of record `index` to `sink`. An empty file
  // (filesize 0 or less) writes nothing and succeeds.
  RestoreOutcome restoreFile(size_t index, ByteSink& sink, const RestoreHooks& hooks = {},
                             std::string* why = nullptr);
  // The same for a record the caller has read already.
  RestoreOutcome restoreFile(const tfilerecord& record, size_t index, ByteSink& sink,
                             const RestoreHooks& hooks = {}, std::string* why = nullptr);

  // The next step of restoring `record` (the record of that index, passed
  // so that it can be read on another thread): reads, deciphers and
  // decompresses its next chunk. restoreFile is these steps with a sink and
  // hooks in between. It changes nothing of the reader, so several threads
  // may call it at once, each with its own cursor and buffers, as long as
  // the body's readAt may be called that way (a host file's may).
  ChunkStep nextChunk(const tfilerecord& record, size_t index, ChunkCursor& cursor,
                      ChunkBuffers& buffers, DecodedChunk& out, std::string* why) const;

 private:
  ByteSource& body_;
  int64_t bodySize_ = -1;
  int64_t dataEnd_ = 0;
  bool open_ = false;
  tarchivetrailer trailer_;
  static constexpr uint32_t kHoldsData = 0x8000'0000u;
  static constexpr uint32_t kLabelBits = 0x7FFF'FFFFu;

  // Reads `count` records from `first` on into `bytes`, deciphered.
  bool readRecordBytes(size_t first, size_t count, uint8_t* bytes, std::string* why) const;

  std::unique_ptr<tblowfish> cipher_;
  std::vector<Label> labels_;
  std::vector<uint32_t> entries_;  // per record: its label, kHoldsData
  ChunkBuffers buffers_;
};

}  // namespace zq
