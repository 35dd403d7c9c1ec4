#include "archive/record_spill.h"

#include <bit>
#include <cstring>

namespace zq {
namespace {

// Flags of the parts a record leaves out because the previous one had them.
constexpr uint8_t kSameTag = 1;
constexpr uint8_t kSameProgram = 2;
constexpr uint8_t kSameSourceFolder = 4;
constexpr uint8_t kSameRelativeFolder = 8;

// A frame on the side: its length (4 bytes), the length of its records
// (4 bytes), then the records padded to whole 8-byte blocks.
constexpr size_t kFrameHeader = 8;

void putUnsigned(std::string& out, uint64_t value) {
  while (value >= 0x80) {
    out.push_back(static_cast<char>((value & 0x7F) | 0x80));
    value >>= 7;
  }
  out.push_back(static_cast<char>(value));
}

void putFixed(std::string& out, uint64_t value) {
  for (int i = 0; i < 8; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

void putNarrow(std::string& out, std::string_view text) {
  putUnsigned(out, text.size());
  out.append(text);
}

void putWide(std::string& out, std::u16string_view text) {
  putUnsigned(out, text.size());
  for (char16_t unit : text) {
    out.push_back(static_cast<char>(unit & 0xFF));
    out.push_back(static_cast<char>(unit >> 8));
  }
}

uint32_t get32(const uint8_t* in) {
  return static_cast<uint32_t>(in[0]) | static_cast<uint32_t>(in[1]) << 8 |
         static_cast<uint32_t>(in[2]) << 16 | static_cast<uint32_t>(in[3]) << 24;
}

void put32(uint8_t* out, uint32_t value) {
  for (int i = 0; i < 4; ++i) out[i] = static_cast<uint8_t>(value >> (8 * i));
}

// Reads back what the put functions wrote; every read is bounded by the
// frame, so a damaged frame ends the reading instead of running past it.
class FrameReader {
 public:
  FrameReader(const uint8_t* data, size_t size) : at_(data), end_(data + size) {}
  bool done() const { return at_ == end_; }
  bool byte(uint8_t& value) {
    if (at_ == end_) return false;
    value = *at_++;
    return true;
  }
  bool unsignedValue(uint64_t& value) {
    value = 0;
    for (int shift = 0; shift < 64; shift += 7) {
      uint8_t b = 0;
      if (!byte(b)) return false;
      value |= static_cast<uint64_t>(b & 0x7F) << shift;
      if ((b & 0x80) == 0) return true;
    }
    return false;
  }
  bool fixed(uint64_t& value) {
    if (end_ - at_ < 8) return false;
    value = 0;
    for (int i = 0; i < 8; ++i) value |= static_cast<uint64_t>(at_[i]) << (8 * i);
    at_ += 8;
    return true;
  }
  bool narrow(std::string& text) {
    uint64_t n = 0;
    if (!unsignedValue(n) || n > static_cast<uint64_t>(end_ - at_)) return false;
    text.assign(reinterpret_cast<const char*>(at_), static_cast<size_t>(n));
    at_ += n;
    return true;
  }
  bool wide(std::u16string& text) {
    uint64_t n = 0;
    if (!unsignedValue(n) || n > static_cast<uint64_t>(end_ - at_) / 2) return false;
    text.resize(static_cast<size_t>(n));
    for (size_t i = 0; i < n; ++i) text[i] = static_cast<char16_t>(at_[2 * i] | at_[2 * i + 1] << 8);
    at_ += 2 * n;
    return true;
  }

 private:
  const uint8_t* at_;
  const uint8_t* end_;
};

bool readRecord(FrameReader& in, tfilerecord& record) {
  uint8_t same = 0;
  uint64_t filesize = 0, storedsize = 0, dataoffset = 0, created = 0, written = 0, accessed = 0;
  if (!in.byte(same)) return false;
  if (!(same & kSameTag) && !in.narrow(record.tag)) return false;
  if (!(same & kSameProgram) && !in.narrow(record.programname)) return false;
  if (!(same & kSameSourceFolder) && !in.wide(record.sourcefolder)) return false;
  if (!(same & kSameRelativeFolder) && !in.wide(record.relativefolder)) return false;
  if (!in.wide(record.filename) || !in.byte(record.compressible) ||
      !in.byte(record.attributes) || !in.fixed(filesize) || !in.fixed(storedsize) ||
      !in.fixed(dataoffset) || !in.fixed(created) || !in.fixed(written) || !in.fixed(accessed)) {
    return false;
  }
  record.filesize = static_cast<int64_t>(filesize);
  record.storedsize = static_cast<int64_t>(storedsize);
  record.dataoffset = static_cast<int64_t>(dataoffset);
  record.creationtime = std::bit_cast<double>(created);
  record.writetime = std::bit_cast<double>(written);
  record.accesstime = std::bit_cast<double>(accessed);
  return true;
}

void setWhy(std::string* why, std::string text) {
  if (why != nullptr) *why = std::move(text);
}

}  // namespace

RecordSpill::RecordSpill(const tblowfish* cipher, size_t frameBytes)
    : cipher_(cipher), frameBytes_(frameBytes == 0 ? 1 : frameBytes) {}

RecordSpill::~RecordSpill() = default;

void RecordSpill::useFile(std::unique_ptr<ScratchFile> file) { file_ = std::move(file); }

bool RecordSpill::add(const tfilerecord& record, std::string* why) {
  if (failed_) {
    setWhy(why, "the records cannot be kept");
    return false;
  }
  // Only what the record format keeps is worth keeping: the texts are cut
  // as the encoder would cut them.
  const std::string_view tag = std::string_view(record.tag).substr(0, kTagCapacity);
  const std::string_view program =
      std::string_view(record.programname).substr(0, kProgramNameCapacity);
  const std::u16string_view source = wideArrayText(record.sourcefolder);
  const std::u16string_view relative = wideArrayText(record.relativefolder);
  uint8_t same = 0;
  if (tag == previous_.tag) same |= kSameTag;
  if (program == previous_.programname) same |= kSameProgram;
  if (source == previous_.sourcefolder) same |= kSameSourceFolder;
  if (relative == previous_.relativefolder) same |= kSameRelativeFolder;
  frame_.push_back(static_cast<char>(same));
  if (!(same & kSameTag)) {
    putNarrow(frame_, tag);
    previous_.tag = tag;
  }
  if (!(same & kSameProgram)) {
    putNarrow(frame_, program);
    previous_.programname = program;
  }
  if (!(same & kSameSourceFolder)) {
    putWide(frame_, source);
    previous_.sourcefolder = source;
  }
  if (!(same & kSameRelativeFolder)) {
    putWide(frame_, relative);
    previous_.relativefolder = relative;
  }
  putWide(frame_, wideArrayText(record.filename));
  frame_.push_back(static_cast<char>(record.compressible));
  frame_.push_back(static_cast<char>(record.attributes));
  putFixed(frame_, static_cast<uint64_t>(record.filesize));
  putFixed(frame_, static_cast<uint64_t>(record.storedsize));
  putFixed(frame_, static_cast<uint64_t>(record.dataoffset));
  putFixed(frame_, std::bit_cast<uint64_t>(record.creationtime));
  putFixed(frame_, std::bit_cast<uint64_t>(record.writetime));
  putFixed(frame_, std::bit_cast<uint64_t>(record.accesstime));
  ++count_;
  return frame_.size() < frameBytes_ || flush(why);
}

bool RecordSpill::flush(std::string* why) {
  if (frame_.empty()) return true;
  const size_t length = frame_.size();
  const size_t padded = (length + 7) / 8 * 8;
  std::string bytes(kFrameHeader + padded, '\0');
  auto* out = reinterpret_cast<uint8_t*>(bytes.data());
  put32(out, static_cast<uint32_t>(padded));
  put32(out + 4, static_cast<uint32_t>(length));
  std::memcpy(out + kFrameHeader, frame_.data(), length);
  if (cipher_ != nullptr) cipher_->encryptBytes(out + kFrameHeader, padded);
  frame_.clear();
  // A new frame starts afresh, so a frame never leans on the one before.
  previous_ = tfilerecord{};
  if (!store(bytes, why)) {
    failed_ = true;
    return false;
  }
  return true;
}

bool RecordSpill::store(const std::string& bytes, std::string* why) {
  if (!file_) {
    memory_.append(bytes);
  } else if (!file_->append(bytes.data(), bytes.size())) {
    setWhy(why, file_->lastError());
    return false;
  }
  stored_ += bytes.size();
  return true;
}

bool RecordSpill::load(uint64_t offset, void* buffer, size_t count, std::string* why) {
  if (file_) {
    if (file_->readAt(offset, buffer, count)) return true;
    setWhy(why, file_->lastError());
    return false;
  }
  if (offset > memory_.size() || count > memory_.size() - offset) {
    setWhy(why, "the kept records end early");
    return false;
  }
  std::memcpy(buffer, memory_.data() + offset, count);
  return true;
}

bool RecordSpill::forEach(const std::function<bool(const tfilerecord&)>& each, std::string* why) {
  if (failed_) {
    setWhy(why, "the records cannot be kept");
    return false;
  }
  if (!flush(why)) return false;
  std::vector<uint8_t> frame;
  tfilerecord record;
  size_t seen = 0;
  for (uint64_t at = 0; at < stored_;) {
    uint8_t header[kFrameHeader];
    if (!load(at, header, sizeof header, why)) return false;
    const uint32_t padded = get32(header);
    const uint32_t length = get32(header + 4);
    if (length > padded || padded % 8 != 0 || padded > stored_ - at - kFrameHeader) {
      setWhy(why, "a frame of the kept records is damaged");
      return false;
    }
    frame.resize(padded);
    if (!load(at + kFrameHeader, frame.data(), padded, why)) return false;
    if (cipher_ != nullptr) cipher_->decryptBytes(frame.data(), padded);
    at += kFrameHeader + padded;
    FrameReader in(frame.data(), length);
    record = tfilerecord{};
    while (!in.done()) {
      if (!readRecord(in, record)) {
        setWhy(why, "a record kept on the side is damaged");
        return false;
      }
      ++seen;
      if (!each(record)) return false;
    }
  }
  if (seen != count_) {
    setWhy(why, "the kept records end early");
    return false;
  }
  return true;
}

}  // namespace zq
