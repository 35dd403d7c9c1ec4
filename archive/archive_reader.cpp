#include "archive/archive_reader.h"

#include <algorithm>
#include <unordered_map>

#include "core/smufflz.h"

namespace zq {
namespace {

void setWhy(std::string* why, std::string text) {
  if (why != nullptr) *why = std::move(text);
}

std::string recordLabel(size_t index) { return "record " + std::to_string(index); }

std::string chunkLabel(size_t index, int64_t offset) {
  return recordLabel(index) + ", chunk at offset " + std::to_string(offset);
}

}  // namespace

bool checkBlockOpens(std::string_view keyText, uint32_t checkleft, uint32_t checkright) {
  tblowfish cipher;
  cipher.setKey(keyText);
  cipher.decryptBlock(checkleft, checkright);
  return checkleft == kCheckBlockLeft && checkright == kCheckBlockRight;
}

ArchiveReader::ArchiveReader(ByteSource& body) : body_(body) {}
ArchiveReader::~ArchiveReader() = default;

bool ArchiveReader::open(std::string* why) {
  open_ = false;
  cipher_.reset();
  labels_.clear();
  entries_.clear();
  bodySize_ = body_.size();
  if (bodySize_ < static_cast<int64_t>(kTrailerSize)) {
    setWhy(why, bodySize_ < 0 ? std::string("the body's size cannot be read")
                              : "a body of " + std::to_string(bodySize_) +
                                    " bytes is too short to hold a trailer (" +
                                    std::to_string(kTrailerSize) + " bytes)");
    return false;
  }
  TrailerBytes bytes;
  const uint64_t at = static_cast<uint64_t>(bodySize_) - kTrailerSize;
  if (body_.readAt(at, bytes.data(), bytes.size()) != bytes.size()) {
    setWhy(why, "the trailer at offset " + std::to_string(at) + " cannot be read");
    return false;
  }
  std::string reason;
  tarchivetrailer trailer;
  if (!decodeTrailer(bytes, trailer, &reason)) {
    setWhy(why, "trailer: " + reason);
    return false;
  }
  // The records must fit between the start of the body and the trailer.
  const int64_t room = bodySize_ - static_cast<int64_t>(kTrailerSize);
  if (trailer.recordcount > room / static_cast<int64_t>(kFileRecordSize)) {
    setWhy(why, "trailer: record count " + std::to_string(trailer.recordcount) +
                    " does not fit in a body of " + std::to_string(bodySize_) + " bytes");
    return false;
  }
  trailer_ = std::move(trailer);
  dataEnd_ = room - trailer_.recordcount * static_cast<int64_t>(kFileRecordSize);
  open_ = true;
  return true;
}

bool ArchiveReader::useKeyText(std::string_view keyText) {
  if (!open_ || !checkBlockOpens(keyText, trailer_.checkleft, trailer_.checkright)) return false;
  cipher_ = std::make_unique<tblowfish>();
  cipher_->setKey(keyText);
  return true;
}

bool ArchiveReader::readRecordBytes(size_t first, size_t count, uint8_t* bytes,
                                    std::string* why) const {
  const int64_t total = trailer_.recordcount;
  const int64_t at = recordOffset(bodySize_, total, static_cast<int64_t>(first));
  const size_t length = count * kFileRecordSize;
  if (body_.readAt(static_cast<uint64_t>(at), bytes, length) != length) {
    setWhy(why, recordLabel(first) + " at offset " + std::to_string(at) + " cannot be read");
    return false;
  }
  if (cipher_) cipher_->decryptBytes(bytes, length);
  return true;
}

bool ArchiveReader::readRecords(std::string* note) {
  labels_.clear();
  entries_.clear();
  setWhy(note, {});
  if (!open_) {
    setWhy(note, "the archive is not open");
    return false;
  }
  if (encrypted() && !cipher_) {
    setWhy(note, "the archive is encrypted and no passphrase has been accepted");
    return false;
  }
  // Read a batch at a time: one call per record would be slow for many.
  constexpr size_t kBatch = 64;
  std::vector<uint8_t> batch(kBatch * kFileRecordSize);
  std::unordered_map<std::string, uint32_t> known;  // programname NUL tag -> label
  const size_t count = static_cast<size_t>(trailer_.recordcount);
  for (size_t first = 0; first < count; first += kBatch) {
    const size_t n = std::min(kBatch, count - first);
    if (!readRecordBytes(first, n, batch.data(), note)) {
      labels_.clear();
      entries_.clear();
      return false;
    }
    for (size_t k = 0; k < n; ++k) {
      const size_t i = first + k;
      tfilerecord record;
      std::string reason;
      const std::span<const uint8_t, kFileRecordSize> bytes(batch.data() + k * kFileRecordSize,
                                                            kFileRecordSize);
      if (!decodeFileRecord(bytes, record, &reason)) {
        setWhy(note, recordLabel(i) + ": " + reason + "; the list ends there (" +
                         std::to_string(count - i) + " of " + std::to_string(count) +
                         " records not used)");
        return true;
      }
      std::string key = record.programname + '\0' + record.tag;
      const auto [found, added] = known.try_emplace(std::move(key), labels_.size());
      if (added) labels_.push_back({std::move(record.programname), std::move(record.tag)});
      entries_.push_back(found->second | (record.filesize > 0 ? kHoldsData : 0));
    }
  }
  return true;
}

bool ArchiveReader::readRecord(size_t index, tfilerecord& out, std::string* why) const {
  if (index >= entries_.size()) {
    setWhy(why, recordLabel(index) + " does not exist");
    return false;
  }
  FileRecordBytes bytes;
  if (!readRecordBytes(index, 1, bytes.data(), why)) return false;
  std::string reason;
  if (!decodeFileRecord(bytes, out, &reason)) {
    setWhy(why, recordLabel(index) + ": " + reason);
    return false;
  }
  return true;
}

RestoreOutcome ArchiveReader::restoreFile(size_t index, ByteSink& sink, const RestoreHooks& hooks,
                                          std::string* why) {
  tfilerecord record;
  if (!readRecord(index, record, why)) return RestoreOutcome::Failed;
  return restoreFile(record, index, sink, hooks, why);
}

RestoreOutcome ArchiveReader::restoreFile(const tfilerecord& record, size_t index, ByteSink& sink,
                                          const RestoreHooks& hooks, std::string* why) {
  ChunkCursor cursor;
  return writeChunks(
      index, record.filesize,
      [&](DecodedChunk& out, std::string* reason) {
        return nextChunk(record, index, cursor, buffers_, out, reason);
      },
      sink, hooks, why);
}

RestoreOutcome writeChunks(size_t index, int64_t filesize, const ChunkSource& next,
                           ByteSink& sink, const RestoreHooks& hooks, std::string* why) {
  for (;;) {
    DecodedChunk chunk;
    switch (next(chunk, why)) {
      case ChunkStep::End: return RestoreOutcome::Restored;
      case ChunkStep::Failed: return RestoreOutcome::Failed;
      case ChunkStep::Chunk: break;
    }
    if (chunk.length > 0 && !sink.write(chunk.data, chunk.length)) {
      setWhy(why, recordLabel(index) + ": the restored data could not be written");
      return RestoreOutcome::Failed;
    }
    if (hooks.chunkRestored) hooks.chunkRestored(static_cast<uint64_t>(chunk.restored), filesize);
    if (chunk.last) return RestoreOutcome::Restored;
    if (hooks.cancelled && hooks.cancelled()) return RestoreOutcome::Cancelled;
  }
}

ChunkStep ArchiveReader::nextChunk(const tfilerecord& record, size_t index, ChunkCursor& cursor,
                                   ChunkBuffers& buffers, DecodedChunk& out,
                                   std::string* why) const {
  if (record.filesize <= 0) return ChunkStep::End;
  const auto areaEnd = [this] {
    return " (the data area ends at " + std::to_string(dataEnd_) + ")";
  };
  if (cursor.position < 0) {
    const std::string label = recordLabel(index);
    if (record.dataoffset < 0 || record.dataoffset > dataEnd_) {
      setWhy(why, label + ": data offset " + std::to_string(record.dataoffset) +
                      " lies outside the data area" + areaEnd());
      return ChunkStep::Failed;
    }
    if (record.storedsize < 0 || record.storedsize > dataEnd_ - record.dataoffset) {
      setWhy(why, label + ": stored size " + std::to_string(record.storedsize) +
                      " does not fit in the data area" + areaEnd());
      return ChunkStep::Failed;
    }
    cursor.position = record.dataoffset;
  }

  // The chain ends at the chunk marked last, or when the stored bytes reach
  // storedsize. Stored bytes that run out before the chunk marked last and
  // before the file's size is reached: a damaged record, not a whole file.
  // Restoring it would replace a good file with a cut one.
  if (cursor.consumed >= record.storedsize) {
    if (cursor.restored == record.filesize) return ChunkStep::End;
    setWhy(why, recordLabel(index) + ": the chunks end after " + std::to_string(cursor.restored) +
                    " of " + std::to_string(record.filesize) + " bytes, before the last chunk");
    return ChunkStep::Failed;
  }
  const int64_t position = cursor.position;
  if (position > dataEnd_ - static_cast<int64_t>(kChunkHeaderSize)) {
    setWhy(why,
           chunkLabel(index, position) + ": the header lies beyond the data area" + areaEnd());
    return ChunkStep::Failed;
  }
  ChunkHeaderBytes headerBytes;
  if (body_.readAt(static_cast<uint64_t>(position), headerBytes.data(), headerBytes.size()) !=
      headerBytes.size()) {
    setWhy(why, chunkLabel(index, position) + ": the header cannot be read");
    return ChunkStep::Failed;
  }
  tchunkheader header;
  std::string reason;
  if (!decodeChunkHeader(headerBytes, header, &reason)) {
    setWhy(why, chunkLabel(index, position) + ": " + reason);
    return ChunkStep::Failed;
  }
  const int64_t stored = static_cast<int64_t>(storedPayloadLength(header.payloadbits));
  const int64_t payloadAt = position + static_cast<int64_t>(kChunkHeaderSize);
  if (stored > record.storedsize - cursor.consumed) {
    setWhy(why, chunkLabel(index, position) + ": its " + std::to_string(stored) +
                    "-byte payload runs past the stored size " + std::to_string(record.storedsize));
    return ChunkStep::Failed;
  }
  if (stored > dataEnd_ - payloadAt) {
    setWhy(why, chunkLabel(index, position) + ": its " + std::to_string(stored) +
                    "-byte payload runs past the data area" + areaEnd());
    return ChunkStep::Failed;
  }
  const size_t n = static_cast<size_t>(stored);
  buffers.payload.resize(kMaxChunkBytes);
  buffers.decoded.resize(tsmufflz::kDecodeCapacity);
  if (body_.readAt(static_cast<uint64_t>(payloadAt), buffers.payload.data(), n) != n) {
    setWhy(why, chunkLabel(index, position) + ": the payload cannot be read");
    return ChunkStep::Failed;
  }
  if (cipher_) cipher_->decryptBytes(buffers.payload.data(), n);

  out.data = buffers.payload.data();
  out.length = header.payloadbits / 8;
  if (header.compressed == 1) {
    out.length = header.payloadbits;
    tsmufflz::decompressBlock(buffers.payload.data(), n, buffers.decoded.data(), out.length);
    out.data = buffers.decoded.data();
  }
  if (static_cast<int64_t>(out.length) > record.filesize - cursor.restored) {
    setWhy(why, recordLabel(index) + ": the chunks decode to more than the file size " +
                    std::to_string(record.filesize));
    return ChunkStep::Failed;
  }
  out.last = header.lastchunk == 1;
  cursor.restored += out.length;
  out.restored = cursor.restored;
  cursor.consumed += stored;
  cursor.position = payloadAt + stored;
  return ChunkStep::Chunk;
}

}  // namespace zq
