#include "archive/read_ahead.h"

#include <algorithm>
#include <system_error>

namespace zq {

ReadAhead::ReadAhead(ArchiveReader& reader) : reader_(reader) {
  try {
    worker_ = std::thread(&ReadAhead::work, this);
  } catch (const std::system_error&) {
    // No second thread: every file is restored on the calling thread.
  }
}

ReadAhead::~ReadAhead() {
  {
    std::lock_guard<std::mutex> hold(mutex_);
    stop_ = true;
  }
  changed_.notify_all();
  if (worker_.joinable()) worker_.join();
}

void ReadAhead::plan(std::vector<size_t> records) {
  // A record that does not exist is left to the reader, which says so.
  std::erase_if(records, [&](size_t index) { return index >= reader_.recordCount(); });
  {
    std::lock_guard<std::mutex> hold(mutex_);
    plan_ = std::move(records);
    served_ = 0;
    decoding_ = 0;
    ++generation_;
    steps_.clear();
    waitingBytes_ = 0;
  }
  changed_.notify_all();
}

void ReadAhead::skipRest() {
  {
    std::lock_guard<std::mutex> hold(mutex_);
    ++served_;
    decoding_ = served_;
    ++generation_;
    steps_.clear();
    waitingBytes_ = 0;
  }
  changed_.notify_all();
}

void ReadAhead::work() {
  ChunkBuffers buffers;
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    changed_.wait(lock, [&] { return stop_ || decoding_ < plan_.size(); });
    if (stop_) return;
    const uint64_t generation = generation_;
    const size_t index = plan_[decoding_];
    lock.unlock();
    tfilerecord record;
    std::string unreadable;
    const bool read = reader_.readRecord(index, record, &unreadable);
    lock.lock();
    ChunkCursor cursor;
    for (bool more = true; more;) {
      lock.unlock();
      Step step;
      if (read) {
        step.kind = reader_.nextChunk(record, index, cursor, buffers, step.chunk, &step.why);
      } else {
        step.kind = ChunkStep::Failed;
        step.why = unreadable;
      }
      more = step.kind == ChunkStep::Chunk && !step.chunk.last;
      // The chunk's bytes stay in the buffer they were decoded into, which
      // goes with the step; a spare one takes its place.
      std::vector<uint8_t>* emptied = nullptr;
      if (step.kind == ChunkStep::Chunk) {
        if (step.chunk.data == buffers.decoded.data()) emptied = &buffers.decoded;
        if (step.chunk.data == buffers.payload.data()) emptied = &buffers.payload;
        if (emptied != nullptr) {
          step.bytes = std::move(*emptied);
        } else {
          step.bytes.assign(step.chunk.data, step.chunk.data + step.chunk.length);
          step.chunk.data = step.bytes.data();
        }
      }
      lock.lock();
      if (emptied != nullptr) *emptied = spareBuffer();
      changed_.wait(lock, [&] {
        return stop_ || generation_ != generation || waitingBytes_ < kMaxWaitingBytes;
      });
      if (stop_) return;
      if (generation_ != generation) break;  // planned anew: start over
      waitingBytes_ += step.bytes.size();
      steps_.push_back(std::move(step));
      if (!more) ++decoding_;
      changed_.notify_all();
    }
  }
}

RestoreOutcome ReadAhead::restoreFile(size_t index, ByteSink& sink, const RestoreHooks& hooks,
                                      std::string* why) {
  tfilerecord record;
  if (!reader_.readRecord(index, record, why)) return RestoreOutcome::Failed;
  return restoreFile(record, index, sink, hooks, why);
}

RestoreOutcome ReadAhead::restoreFile(const tfilerecord& record, size_t index, ByteSink& sink,
                                      const RestoreHooks& hooks, std::string* why) {
  const int64_t filesize = record.filesize;
  bool planned = false;
  bool replanned = false;
  {
    std::lock_guard<std::mutex> hold(mutex_);
    const auto found =
        std::find(plan_.begin() + static_cast<ptrdiff_t>(served_), plan_.end(), index);
    planned = worker_.joinable() && found != plan_.end();
    const size_t entry = planned ? static_cast<size_t>(found - plan_.begin()) : plan_.size();
    if (entry != served_) {
      // Planned records were left out, or this one was never planned: the
      // worker goes on from here.
      served_ = entry;
      decoding_ = entry;
      ++generation_;
      steps_.clear();
      waitingBytes_ = 0;
      replanned = true;
    }
  }
  // Waking the worker costs two switches between threads: only when there
  // is something new for it.
  if (replanned) changed_.notify_all();
  if (!planned) return reader_.restoreFile(record, index, sink, hooks, why);

  Step current;
  bool finished = false;  // every step of the record was taken
  const RestoreOutcome outcome = writeChunks(
      index, filesize,
      [&](DecodedChunk& out, std::string* reason) {
        std::unique_lock<std::mutex> lock(mutex_);
        changed_.wait(lock, [&] { return !steps_.empty(); });
        giveBack(std::move(current.bytes));
        current = std::move(steps_.front());
        steps_.pop_front();
        // A worker that stopped at the limit resumes once half of it is
        // taken, and then decodes many chunks in a row.
        const bool resume = waitingBytes_ >= kResumeBytes &&
                            waitingBytes_ - current.bytes.size() < kResumeBytes;
        waitingBytes_ -= current.bytes.size();
        lock.unlock();
        if (resume) changed_.notify_all();
        out = current.chunk;
        if (current.kind != ChunkStep::Chunk || current.chunk.last) finished = true;
        if (current.kind == ChunkStep::Failed && reason != nullptr) *reason = current.why;
        return current.kind;
      },
      sink, hooks, why);
  {
    std::lock_guard<std::mutex> hold(mutex_);
    giveBack(std::move(current.bytes));
    if (finished) ++served_;
  }
  if (!finished) skipRest();
  return outcome;
}

std::vector<uint8_t> ReadAhead::spareBuffer() {
  if (spare_.empty()) return {};
  std::vector<uint8_t> buffer = std::move(spare_.back());
  spare_.pop_back();
  return buffer;
}

void ReadAhead::giveBack(std::vector<uint8_t> buffer) {
  // A few are enough: the worker takes one per chunk and the calling
  // thread gives one back per chunk.
  constexpr size_t kMaxSpare = 8;
  if (buffer.capacity() > 0 && spare_.size() < kMaxSpare) spare_.push_back(std::move(buffer));
}

}  // namespace zq
