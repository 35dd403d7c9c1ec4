// Restoring files with their chunks decoded ahead on a second thread.
//
// A restore spends about as long reading, deciphering and decompressing
// chunks as it spends having the system write the files. Told which records
// will be restored next, a worker thread decodes their chunks, in that
// order, while the calling thread writes the ones before; the calling
// thread takes them in exactly the order a plain ArchiveReader::restoreFile
// would produce them. The sink, the hooks (progress, cancel) and everything
// the caller's state holds stay on the calling thread; the worker only reads
// the archive body and decodes into buffers of its own.
//
// A record asked for out of the planned order is restored on the calling
// thread as the reader would, so the plan is a promise of speed, never of
// behaviour: the bytes written, the outcome and the reasons are those of
// ArchiveReader::restoreFile, chunk for chunk.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "archive/archive_reader.h"

namespace zq {

class ReadAhead {
 public:
  // The reader is open with its records read and stays alive longer than
  // this object; its body's readAt may be called from two threads at once.
  explicit ReadAhead(ArchiveReader& reader);
  ~ReadAhead();
  ReadAhead(const ReadAhead&) = delete;
  ReadAhead& operator=(const ReadAhead&) = delete;

  // The records that will be asked for next, in that order; replaces what
  // was planned before and drops what was decoded for it.
  void plan(std::vector<size_t> records);

  // ArchiveReader::restoreFile, with the chunks decoded ahead when `index`
  // is the next planned record.
  RestoreOutcome restoreFile(size_t index, ByteSink& sink, const RestoreHooks& hooks = {},
                             std::string* why = nullptr);
  // The same for record `index` as the caller has read it already.
  RestoreOutcome restoreFile(const tfilerecord& record, size_t index, ByteSink& sink,
                             const RestoreHooks& hooks = {}, std::string* why = nullptr);

  // At most this many decoded bytes wait for the calling thread.
  static constexpr size_t kMaxWaitingBytes = 8u << 20;
  // A worker held back by that limit goes on when the waiting bytes fall
  // below this.
  static constexpr size_t kResumeBytes = kMaxWaitingBytes / 2;

 private:
  // One step of a planned record, as the worker decoded it.
  struct Step {
    ChunkStep kind = ChunkStep::End;
    std::vector<uint8_t> bytes;  // the buffer the chunk was decoded into
    DecodedChunk chunk;          // its data lies in bytes
    std::string why;
  };

  void work();
  // A decode buffer given back by the calling thread, or an empty one.
  // Called with the mutex held.
  std::vector<uint8_t> spareBuffer();
  void giveBack(std::vector<uint8_t> buffer);
  // The calling thread left a planned record before its last step: what
  // was decoded after that point is dropped and the worker starts again at
  // the next planned record.
  void skipRest();

  ArchiveReader& reader_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<size_t> plan_;  // the worker reads each record when it comes to it
  size_t served_ = 0;                 // the plan entry the calling thread takes next
  size_t decoding_ = 0;               // the plan entry the worker decodes
  uint64_t generation_ = 0;           // a new plan, or one left: the worker starts again
  std::deque<Step> steps_;            // decoded steps of plan entries from served_ on
  size_t waitingBytes_ = 0;
  // Buffers the calling thread is done with: the worker decodes into them
  // again instead of asking for fresh memory (and its page faults) per chunk.
  std::vector<std::vector<uint8_t>> spare_;
  bool stop_ = false;
  std::thread worker_;
};

}  // namespace zq
