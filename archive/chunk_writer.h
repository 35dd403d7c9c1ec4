// Writing an archive body front to back: the chunks of every stored file,
// then the records and the trailer. The caller has already written the
// restore program's bytes to the sink and says how many there were.
//
// The entry writer around this (existence checks, user texts, progress, the
// log) and the run (companion move, uploads) build on it; this layer knows
// nothing of windows or messages.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "archive/byte_io.h"
#include "archive/format.h"
#include "archive/record_spill.h"
#include "core/blowfish.h"

namespace zq {

class File;

// Files of these types are already compressed; their chunks are stored as
// they are. The extension includes the dot and is compared in lower case.
bool isMediaExtension(std::u16string_view extension);
// A file name's compressibility: its extension (from the last ".") is not a
// media extension.
bool isCompressibleName(std::u16string_view fileName);

enum class StoreOutcome {
  Stored,       // every chunk written; the record joined the list
  Cancelled,    // stopped before a chunk; the record joined the list as far as written
  ReadFailed,   // the file could not be read; no record
  WriteFailed,  // the sink refused bytes; no record, the body is unusable
};

struct StoreHooks {
  // Asked before every chunk; true stops the file where it is.
  std::function<bool()> cancelled;
  // Told after every chunk: the file's read position and current size.
  std::function<void(uint64_t position, int64_t size)> chunkStored;
  // Told once a Stored file's chunks are all in the sink and its record has
  // joined the list. With one thread that is before storeFile returns;
  // with more it may be during a later call, but always in store order.
  std::function<void(const tfilerecord& record)> written;
};

class ChunkPipeline;
struct EncodedChunk;

class ArchiveWriter {
 public:
  // `sink` receives the body after the restore program's `stubSize` bytes.
  // With `encrypt`, payloads and records are enciphered with the key of
  // `keyText` (an empty key text gives the zero key, as the cipher does).
  // With `threads` of 2 or more, chunks are compressed and enciphered on
  // that many worker threads while the next ones are read; the body is
  // byte for byte the one a single thread writes.
  ArchiveWriter(ByteSink& sink, int64_t stubSize, bool encrypt = false,
                std::string_view keyText = {}, unsigned threads = 1);
  ~ArchiveWriter();
  ArchiveWriter(const ArchiveWriter&) = delete;
  ArchiveWriter& operator=(const ArchiveWriter&) = delete;

  // The body length written so far (chunks still being encoded not counted).
  int64_t bodyLength() const { return bodyLength_; }
  bool encrypted() const { return cipher_ != nullptr; }
  // The records of the files stored so far: how many, and each in order.
  size_t recordCount() const { return records_.count(); }
  bool forEachRecord(const std::function<bool(const tfilerecord&)>& each) {
    return records_.forEach(each);
  }

  // The records wait in `file` (beside the archive) until writeEnd instead
  // of in memory; call before the first file. The body is the same either way.
  void keepRecordsIn(std::unique_ptr<ScratchFile> file) { records_.useFile(std::move(file)); }

  // Stores one file as chunks of at most 65536 bytes. `record` carries the
  // names, tag, attributes, times, `filesize` (-1 or 0: empty, no chunks, and
  // `file` is not touched) and `compressible`; the writer sets `dataoffset`
  // and `storedsize`. `file` is open for reading at its start. Should the
  // file have grown while it was read, `filesize` becomes the number of
  // bytes stored, so that the record never claims less than its chunks hold.
  // With worker threads, Stored means every chunk was read and handed over:
  // its writing can still fail, which a later call (or finishPending) tells.
  // The other outcomes come after everything handed over was written.
  StoreOutcome storeFile(tfilerecord record, File* file, const StoreHooks& hooks = {},
                         std::string* why = nullptr);

  // Waits for the chunks still being encoded and writes them. False when
  // the sink refused bytes, now or in an earlier call.
  bool finishPending(std::string* why = nullptr);

  // Writes the records (enciphered when encrypted) and the trailer. From
  // `trailer` it takes productname, versiontext, programpresent and
  // manualpresent; it sets recordcount, encrypted and the check block.
  bool writeEnd(const tarchivetrailer& trailer, std::string* why = nullptr);

  // After writeEnd: the body has reached 4 GiB and belongs in the companion.
  bool needsCompanion() const;

 private:
  // A stored file whose record waits for its chunks to be written.
  struct PendingFile {
    tfilerecord record;
    std::function<void(const tfilerecord&)> written;
    StoreOutcome outcome = StoreOutcome::Stored;
    size_t chunksLeft = 0;   // handed over and not yet written
    bool reading = true;     // more chunks may come
    bool started = false;    // its first chunk is written
    bool keepRecord = true;  // false: a read failure, no record
  };

  bool put(const void* data, size_t count);
  // Writes the chunks the workers have finished, in order; with `wait` all
  // of them. False once the sink has refused bytes.
  bool writeEncoded(bool wait);
  // Writes the oldest chunk, waiting for it; false once the sink refused.
  bool writeOldest();
  void writeChunk(const EncodedChunk& chunk);
  // Records the files at the front whose chunks are all written.
  void settle();
  // Ends the file being stored with `outcome`.
  StoreOutcome endFile(PendingFile& entry, StoreOutcome outcome, std::string* why);

  ByteSink& sink_;
  int64_t bodyLength_;
  std::unique_ptr<tblowfish> cipher_;
  uint32_t checkLeft_ = 0;
  uint32_t checkRight_ = 0;
  // Declared after the cipher, so its workers stop before the cipher goes.
  std::unique_ptr<ChunkPipeline> pipeline_;
  std::deque<PendingFile> pending_;
  bool sinkFailed_ = false;
  // Declared after the cipher, which enciphers what it keeps.
  RecordSpill records_;
};

}  // namespace zq
