// Little-endian numbers and UTF-16LE text in byte buffers: the byte order of
// the archive, the registry's values and Windows' own files, spelt out once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zq {

constexpr uint16_t getU16LE(const uint8_t* p) {
  return static_cast<uint16_t>(p[0] | p[1] << 8);
}

constexpr uint32_t getU32LE(const uint8_t* p) {
  return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}

constexpr uint64_t getU64LE(const uint8_t* p) {
  return uint64_t{getU32LE(p)} | uint64_t{getU32LE(p + 4)} << 32;
}

constexpr void putU16LE(uint8_t* p, uint16_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}

constexpr void putU32LE(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}

constexpr void putU64LE(uint8_t* p, uint64_t v) {
  for (int i = 0; i < 8; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}

// Appends a number to a byte string or vector.
template <typename Bytes>
void appendU16LE(Bytes& out, uint16_t v) {
  using Byte = typename Bytes::value_type;
  out.push_back(static_cast<Byte>(v & 0xFF));
  out.push_back(static_cast<Byte>(v >> 8));
}

template <typename Bytes>
void appendU32LE(Bytes& out, uint32_t v) {
  appendU16LE(out, static_cast<uint16_t>(v & 0xFFFF));
  appendU16LE(out, static_cast<uint16_t>(v >> 16));
}

// Every UTF-16LE unit of the bytes, NULs included; an odd last byte is no unit.
inline std::u16string utf16leUnits(std::span<const uint8_t> bytes) {
  std::u16string out(bytes.size() / 2, u'\0');
  for (size_t i = 0; i < out.size(); ++i) out[i] = static_cast<char16_t>(getU16LE(&bytes[2 * i]));
  return out;
}

// The UTF-16LE text of the bytes up to the first NUL unit (or all of them).
inline std::u16string utf16leText(std::span<const uint8_t> bytes) {
  std::u16string out;
  for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
    const char16_t unit = static_cast<char16_t>(getU16LE(&bytes[i]));
    if (unit == 0) break;
    out += unit;
  }
  return out;
}

// Appends the text's units as UTF-16LE, no NUL added.
template <typename Bytes>
void appendUtf16le(Bytes& out, std::u16string_view text) {
  for (char16_t unit : text) appendU16LE(out, static_cast<uint16_t>(unit));
}

}  // namespace zq
