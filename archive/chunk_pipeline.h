// Encoding chunks of file data (compressing, zero padding, enciphering) on
// worker threads while the caller reads the next chunks and writes the
// finished ones. Every chunk is coded on its own, so its stored bytes are
// those a single thread makes, and chunks come back in the order they went
// in. The workers only turn bytes into bytes: they never read files, write
// the archive or call back into the run, so the caller alone deals with
// sinks, progress, logs and cancelling.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "archive/format.h"
#include "core/blowfish.h"
#include "core/smufflz.h"

namespace zq {

// One chunk as it goes into the body: its header, then `stored` payload
// bytes (whole cipher blocks).
struct EncodedChunk {
  ChunkHeaderBytes header{};
  const uint8_t* payload = nullptr;
  size_t stored = 0;
};

class ChunkPipeline {
 public:
  // With `threads` below 2 no thread is started: a chunk is encoded on the
  // caller's thread when it is submitted. `cipher`, when set, must outlive
  // the pipeline; the workers only use its const calls.
  ChunkPipeline(unsigned threads, const tblowfish* cipher);
  // Stops the workers; chunks not yet taken are dropped.
  ~ChunkPipeline();
  ChunkPipeline(const ChunkPipeline&) = delete;
  ChunkPipeline& operator=(const ChunkPipeline&) = delete;

  // True when every buffer holds a chunk not yet taken: take the oldest
  // before reading the next one.
  bool full() const { return submitted_ - taken_ == slots_.size(); }
  // Chunks submitted and not yet taken.
  size_t pending() const { return submitted_ - taken_; }

  // The buffer the next chunk is read into (kMaxChunkBytes). Not when full.
  uint8_t* nextInput();
  // Hands the `length` bytes read into nextInput() over for encoding.
  void submit(size_t length, bool compressible, bool lastChunk);

  // The oldest chunk not yet taken, once encoded. With `wait` it waits for
  // the workers; without, it is null while they are still at it. Null when
  // nothing is pending. Valid until take().
  const EncodedChunk* oldest(bool wait);
  // Frees the oldest chunk's buffers.
  void take();

 private:
  struct Slot;

  void work();
  Slot& slotOf(uint64_t sequence) { return *slots_[sequence % slots_.size()]; }

  const tblowfish* cipher_;
  std::vector<std::unique_ptr<Slot>> slots_;
  // Sequence numbers: chunks submitted, taken back, and handed to a worker.
  // submitted_ and taken_ belong to the caller's thread.
  uint64_t submitted_ = 0;
  uint64_t taken_ = 0;

  std::mutex mutex_;
  std::condition_variable queued_;   // a chunk waits for a worker, or stop
  std::condition_variable encoded_;  // a worker finished a chunk
  uint64_t queuedUpTo_ = 0;          // chunks below this were submitted
  uint64_t started_ = 0;             // chunks below this were given to a worker
  bool stopping_ = false;
  std::unique_ptr<tsmufflz> inlineCodec_;  // without workers
  std::vector<std::thread> workers_;
};

// The number of encoding threads a run uses when it is not told: one per
// processor.
unsigned defaultChunkThreads();

}  // namespace zq
