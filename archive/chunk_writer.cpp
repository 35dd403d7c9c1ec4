#include "archive/chunk_writer.h"

#include <cstring>

#include "archive/chunk_pipeline.h"
#include "archive/companion.h"
#include "core/machine.h"
#include "core/text.h"

namespace zq {
namespace {

void setWhy(std::string* why, std::string text) {
  if (why != nullptr) *why = std::move(text);
}

// Reads until count bytes are in or the file yields nothing more.
size_t readUpTo(File& file, uint8_t* buffer, size_t count) {
  size_t done = 0;
  while (done < count) {
    const size_t n = file.read(buffer + done, count - done);
    if (n == 0) break;
    done += n;
  }
  return done;
}

}  // namespace

bool isMediaExtension(std::u16string_view extension) {
  static constexpr std::u16string_view kMedia[] = {u".mp3",  u".jpg", u".wma", u".mpg",
                                                   u".jpeg", u".jpe", u".png", u".gif"};
  const std::u16string lower = wideLower(extension);
  for (auto media : kMedia) {
    if (lower == media) return true;
  }
  return false;
}

bool isCompressibleName(std::u16string_view fileName) {
  const size_t dot = fileName.rfind(u'.');
  if (dot == std::u16string_view::npos) return true;
  return !isMediaExtension(fileName.substr(dot));
}

ArchiveWriter::ArchiveWriter(ByteSink& sink, int64_t stubSize, bool encrypt,
                             std::string_view keyText, unsigned threads)
    : sink_(sink),
      bodyLength_(stubSize),
      cipher_(encrypt ? std::make_unique<tblowfish>() : nullptr),
      records_(cipher_.get()) {
  if (encrypt) {
    cipher_->setKey(keyText);
    // The check block is made before any data, as readers expect it.
    checkLeft_ = kCheckBlockLeft;
    checkRight_ = kCheckBlockRight;
    cipher_->encryptBlock(checkLeft_, checkRight_);
  }
  pipeline_ = std::make_unique<ChunkPipeline>(threads, cipher_.get());
}

ArchiveWriter::~ArchiveWriter() = default;

bool ArchiveWriter::put(const void* data, size_t count) { return sink_.write(data, count); }

StoreOutcome ArchiveWriter::storeFile(tfilerecord record, File* file, const StoreHooks& hooks,
                                      std::string* why) {
  if (sinkFailed_) {
    setWhy(why, "the destination did not take the data");
    return StoreOutcome::WriteFailed;
  }
  record.storedsize = 0;
  const bool compressible = record.compressible == 1;
  const int64_t filesize = record.filesize;
  pending_.push_back(PendingFile{std::move(record), hooks.written});
  // Stays valid while the file is being read: the deque only grows at the
  // back, a file leaves its front only once its reading has ended, and it
  // is emptied only when the sink refuses (which ends the reading too).
  PendingFile& entry = pending_.back();
  if (filesize <= 0) return endFile(entry, StoreOutcome::Stored, why);
  if (file == nullptr) {
    setWhy(why, "no open file to read");
    return endFile(entry, StoreOutcome::ReadFailed, why);
  }

  int64_t bytesRead = 0;
  for (;;) {
    if (hooks.cancelled && hooks.cancelled()) return endFile(entry, StoreOutcome::Cancelled, why);
    const int64_t sizeBefore = file->size();
    if (sizeBefore < 0) {
      setWhy(why, "the file's size cannot be read");
      return endFile(entry, StoreOutcome::ReadFailed, why);
    }
    if (static_cast<int64_t>(file->position()) >= sizeBefore) break;

    if (pipeline_->full() && !writeOldest()) return endFile(entry, StoreOutcome::WriteFailed, why);
    const size_t n = readUpTo(*file, pipeline_->nextInput(), kMaxChunkBytes);
    if (n == 0) {
      setWhy(why, "reading at position " + std::to_string(file->position()) + " yielded nothing");
      return endFile(entry, StoreOutcome::ReadFailed, why);
    }
    bytesRead += static_cast<int64_t>(n);
    const int64_t sizeAfter = file->size();
    const bool lastChunk = static_cast<int64_t>(file->position()) >= sizeAfter;
    pipeline_->submit(n, compressible, lastChunk);
    ++entry.chunksLeft;
    if (!writeEncoded(false)) return endFile(entry, StoreOutcome::WriteFailed, why);
    if (hooks.chunkStored) hooks.chunkStored(file->position(), sizeAfter);
    if (lastChunk) break;
  }
  // A file that grew or shrank while it was read is stored as what was
  // read: its record tells exactly the bytes its chunks hold, so a restore
  // neither cuts it nor waits for bytes that never came.
  entry.record.filesize = bytesRead > 0 ? bytesRead : -1;
  return endFile(entry, StoreOutcome::Stored, why);
}

StoreOutcome ArchiveWriter::endFile(PendingFile& entry, StoreOutcome outcome, std::string* why) {
  if (!sinkFailed_) {
    entry.outcome = outcome;
    entry.reading = false;
    entry.keepRecord = outcome != StoreOutcome::ReadFailed;
  }
  // Stored returns while chunks may still be encoded. The others first
  // write everything handed over, so that a refusal met on the way is told
  // as a single thread would have met it, before the read failure or Cancel.
  const bool wait = outcome != StoreOutcome::Stored;
  if (outcome != StoreOutcome::WriteFailed && writeEncoded(wait)) return outcome;
  setWhy(why, "the destination did not take the data");
  return StoreOutcome::WriteFailed;
}

bool ArchiveWriter::finishPending(std::string* why) {
  if (writeEncoded(true)) return true;
  setWhy(why, "the destination did not take the data");
  return false;
}

bool ArchiveWriter::writeEncoded(bool wait) {
  while (const EncodedChunk* chunk = pipeline_->oldest(wait)) {
    writeChunk(*chunk);
    pipeline_->take();
  }
  if (!sinkFailed_) settle();
  return !sinkFailed_;
}

bool ArchiveWriter::writeOldest() {
  if (const EncodedChunk* chunk = pipeline_->oldest(true)) {
    writeChunk(*chunk);
    pipeline_->take();
  }
  return !sinkFailed_;
}

void ArchiveWriter::writeChunk(const EncodedChunk& chunk) {
  // After a refusal the body is unusable: what is still coming is dropped.
  if (sinkFailed_) return;
  settle();
  if (sinkFailed_) return;
  // Chunks come in the order they were handed over, so the oldest file
  // still waiting for chunks owns this one.
  PendingFile& owner = pending_.front();
  if (!owner.started) {
    owner.record.dataoffset = bodyLength_;
    owner.started = true;
  }
  if (!put(chunk.header.data(), chunk.header.size()) || !put(chunk.payload, chunk.stored)) {
    sinkFailed_ = true;
    pending_.clear();
    return;
  }
  owner.record.storedsize += static_cast<int64_t>(chunk.stored);
  bodyLength_ += static_cast<int64_t>(kChunkHeaderSize + chunk.stored);
  --owner.chunksLeft;
  settle();
}

void ArchiveWriter::settle() {
  while (!pending_.empty() && !pending_.front().reading && pending_.front().chunksLeft == 0) {
    PendingFile done = std::move(pending_.front());
    pending_.pop_front();
    if (!done.keepRecord) continue;
    // A file without chunks starts where the body ends now.
    if (!done.started) done.record.dataoffset = bodyLength_;
    if (!records_.add(done.record)) {
      // Where the records wait is as much the destination as the body.
      sinkFailed_ = true;
      pending_.clear();
      return;
    }
    if (done.outcome == StoreOutcome::Stored && done.written) done.written(done.record);
  }
}

bool ArchiveWriter::writeEnd(const tarchivetrailer& trailer, std::string* why) {
  if (!finishPending(why)) return false;
  FileRecordBytes recordBytes;
  bool refused = false;
  const bool copied = records_.forEach(
      [&](const tfilerecord& record) {
        encodeFileRecord(record, recordBytes);
        if (cipher_) cipher_->encryptBytes(recordBytes.data(), recordBytes.size());
        if (!put(recordBytes.data(), recordBytes.size())) {
          refused = true;
          return false;
        }
        bodyLength_ += static_cast<int64_t>(kFileRecordSize);
        return true;
      },
      why);
  if (!copied) {
    if (refused) setWhy(why, "the destination did not take the file records");
    return false;
  }

  tarchivetrailer end = trailer;
  end.recordcount = static_cast<int64_t>(records_.count());
  end.encrypted = cipher_ ? 1 : 0;
  end.checkleft = cipher_ ? checkLeft_ : 0;
  end.checkright = cipher_ ? checkRight_ : 0;
  TrailerBytes trailerBytes;
  encodeTrailer(end, trailerBytes);
  if (!put(trailerBytes.data(), trailerBytes.size())) {
    setWhy(why, "the destination did not take the trailer");
    return false;
  }
  bodyLength_ += static_cast<int64_t>(kTrailerSize);
  return true;
}

bool ArchiveWriter::needsCompanion() const { return zq::needsCompanion(bodyLength_); }

}  // namespace zq
