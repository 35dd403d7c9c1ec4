// Little-endian numbers and UTF-16 texts in and out of a byte string, for the
// program's own small files ("manual.zvb", "tree.zvb"); core/little_endian.h
// writes them. The reader works on a range that shrinks as it is read; every
// read says whether the bytes were there, so a damaged file never reads past
// its end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/little_endian.h"

namespace zq {


// A 16-bit unit count followed by the units (the caller bounds the length).
inline void putText(std::string& out, std::u16string_view text) {
  appendU16LE(out, static_cast<uint16_t>(text.size()));
  appendUtf16le(out, text);
}

class ByteReader {
 public:
  explicit ByteReader(std::string_view bytes) : rest_(bytes) {}
  size_t remaining() const { return rest_.size(); }

  bool u8(uint8_t& v) {
    if (rest_.empty()) return false;
    v = static_cast<uint8_t>(rest_[0]);
    rest_.remove_prefix(1);
    return true;
  }
  bool u16(uint16_t& v) {
    if (rest_.size() < 2) return false;
    v = getU16LE(reinterpret_cast<const uint8_t*>(rest_.data()));
    rest_.remove_prefix(2);
    return true;
  }
  bool u32(uint32_t& v) {
    if (rest_.size() < 4) return false;
    v = getU32LE(reinterpret_cast<const uint8_t*>(rest_.data()));
    rest_.remove_prefix(4);
    return true;
  }
  // A text written by putText of 1 to maxLength units.
  bool text(std::u16string& out, size_t maxLength) {
    uint16_t length = 0;
    if (!u16(length) || length == 0 || length > maxLength || rest_.size() < 2u * length)
      return false;
    out.resize(length);
    for (char16_t& unit : out) {
      uint16_t v = 0;
      u16(v);
      unit = static_cast<char16_t>(v);
    }
    return true;
  }

 private:
  std::string_view rest_;
};

}  // namespace zq
