#include "archive/chunk_pipeline.h"

#include <algorithm>
#include <cstring>

namespace zq {
namespace {

// Room for the largest payload (65536 bytes) plus one spare block.
constexpr size_t kBufferSize = kMaxChunkBytes + 8;

// Chunks in flight (128 KiB of buffers each). Reading a run of small files
// costs the reader more than compressing them costs the workers; with a
// backlog of earlier, larger files' chunks the workers stay busy meanwhile.
constexpr size_t kQueuedChunks = 32;

}  // namespace

struct ChunkPipeline::Slot {
  std::vector<uint8_t> input = std::vector<uint8_t>(kBufferSize);
  std::vector<uint8_t> output = std::vector<uint8_t>(kBufferSize);
  size_t length = 0;
  bool compressible = false;
  bool lastChunk = false;
  EncodedChunk encoded;
  bool done = false;  // guarded by the mutex while workers run

  // Compressed when that is shorter, padded with zeros up to whole blocks
  // (so no stale bytes of an earlier chunk reach the archive), then
  // enciphered. Touches nothing but this slot and the codec.
  void encode(tsmufflz& codec, const tblowfish* cipher) {
    tchunkheader header;
    header.payloadbits = static_cast<uint32_t>(8 * length);
    header.lastchunk = lastChunk ? 1 : 0;
    uint8_t* payload = input.data();
    size_t used = length;
    if (compressible) {
      uint32_t bits = static_cast<uint32_t>(length);
      if (codec.compressBlock(input.data(), output.data(), bits)) {
        payload = output.data();
        header.compressed = 1;
        header.payloadbits = bits;
        used = (bits + 7) / 8;
      }
    }
    const size_t stored = static_cast<size_t>(storedPayloadLength(header.payloadbits));
    std::memset(payload + used, 0, stored - used);
    if (cipher != nullptr) cipher->encryptBytes(payload, stored);
    encodeChunkHeader(header, encoded.header);
    encoded.payload = payload;
    encoded.stored = stored;
  }
};

unsigned defaultChunkThreads() {
  const unsigned processors = std::thread::hardware_concurrency();
  return processors == 0 ? 1 : processors;
}

ChunkPipeline::ChunkPipeline(unsigned threads, const tblowfish* cipher) : cipher_(cipher) {
  const size_t slots = threads < 2 ? 1 : std::max<size_t>(kQueuedChunks, 2 * threads);
  for (size_t i = 0; i < slots; ++i) slots_.push_back(std::make_unique<Slot>());
  if (threads < 2) {
    inlineCodec_ = std::make_unique<tsmufflz>();
    return;
  }
  for (unsigned i = 0; i < threads; ++i) workers_.emplace_back([this] { work(); });
}

ChunkPipeline::~ChunkPipeline() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  queued_.notify_all();
  for (std::thread& worker : workers_) worker.join();
}

uint8_t* ChunkPipeline::nextInput() { return slotOf(submitted_).input.data(); }

void ChunkPipeline::submit(size_t length, bool compressible, bool lastChunk) {
  Slot& slot = slotOf(submitted_);
  slot.length = length;
  slot.compressible = compressible;
  slot.lastChunk = lastChunk;
  ++submitted_;
  if (inlineCodec_) {
    slot.encode(*inlineCodec_, cipher_);
    slot.done = true;
    return;
  }
  {
    std::lock_guard<std::mutex> lock(mutex_);
    slot.done = false;
    queuedUpTo_ = submitted_;
  }
  queued_.notify_one();
}

const EncodedChunk* ChunkPipeline::oldest(bool wait) {
  if (pending() == 0) return nullptr;
  Slot& slot = slotOf(taken_);
  if (inlineCodec_) return &slot.encoded;
  std::unique_lock<std::mutex> lock(mutex_);
  if (wait) encoded_.wait(lock, [&] { return slot.done; });
  return slot.done ? &slot.encoded : nullptr;
}

void ChunkPipeline::take() {
  if (pending() > 0) ++taken_;
}

void ChunkPipeline::work() {
  // Each worker has a codec of its own: its state is per block.
  tsmufflz codec;
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    queued_.wait(lock, [&] { return stopping_ || started_ < queuedUpTo_; });
    if (stopping_) return;
    Slot& slot = slotOf(started_++);
    lock.unlock();
    slot.encode(codec, cipher_);
    lock.lock();
    slot.done = true;
    encoded_.notify_all();
  }
}

}  // namespace zq
