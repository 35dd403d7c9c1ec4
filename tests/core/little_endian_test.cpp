#include "core/little_endian.h"

#include <gtest/gtest.h>

#include <vector>

namespace zq {
namespace {

// Each width reads back what it wrote, lowest byte first; the top bit of
// every byte survives (no sign spreads into the value).
TEST(LittleEndian, NumbersAreLowestByteFirst) {
  const struct Case {
    uint64_t value;
    std::vector<uint8_t> bytes;  // the value in 8 bytes
  } cases[] = {
      {0, {0, 0, 0, 0, 0, 0, 0, 0}},
      {0x0102030405060708, {8, 7, 6, 5, 4, 3, 2, 1}},
      {0x80FF7F01FE00C3A5, {0xA5, 0xC3, 0x00, 0xFE, 0x01, 0x7F, 0xFF, 0x80}},
      {~uint64_t{0}, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    const uint8_t* in = c.bytes.data();
    EXPECT_EQ(getU16LE(in), static_cast<uint16_t>(c.value));
    EXPECT_EQ(getU32LE(in), static_cast<uint32_t>(c.value));
    EXPECT_EQ(getU64LE(in), c.value);

    uint8_t out[8] = {};
    putU64LE(out, c.value);
    EXPECT_EQ(std::vector<uint8_t>(out, out + 8), c.bytes);
    uint8_t narrow[4] = {0xEE, 0xEE, 0xEE, 0xEE};
    putU16LE(narrow, static_cast<uint16_t>(c.value));
    EXPECT_EQ(std::vector<uint8_t>(narrow, narrow + 4),
              (std::vector<uint8_t>{c.bytes[0], c.bytes[1], 0xEE, 0xEE}));
    putU32LE(narrow, static_cast<uint32_t>(c.value));
    EXPECT_EQ(std::vector<uint8_t>(narrow, narrow + 4),
              std::vector<uint8_t>(c.bytes.begin(), c.bytes.begin() + 4));

    std::vector<uint8_t> appended;
    appendU16LE(appended, static_cast<uint16_t>(c.value));
    appendU32LE(appended, static_cast<uint32_t>(c.value));
    std::string text;  // a byte string takes them the same way
    appendU32LE(text, static_cast<uint32_t>(c.value));
    EXPECT_EQ(appended.size(), 6u);
    EXPECT_EQ(getU16LE(appended.data()), static_cast<uint16_t>(c.value));
    EXPECT_EQ(getU32LE(appended.data() + 2), static_cast<uint32_t>(c.value));
    EXPECT_EQ(getU32LE(reinterpret_cast<const uint8_t*>(text.data())),
              static_cast<uint32_t>(c.value));
  }
}

TEST(LittleEndian, Utf16leTextAndUnits) {
  const struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    std::u16string text;   // up to the first NUL
    std::u16string units;  // everything
  } cases[] = {
      {"empty", {}, u"", u""},
      {"plain", {'a', 0, 'b', 0}, u"ab", u"ab"},
      {"high bytes", {0xAC, 0x20, 0x3D, 0xD8, 0x00, 0xDE}, u"\u20ac\U0001F600",
       u"\u20ac\U0001F600"},
      {"NUL inside", {'a', 0, 0, 0, 'b', 0}, u"a", std::u16string(u"a\0b", 3)},
      {"odd last byte", {'a', 0, 'b'}, u"a", u"a"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(utf16leText(c.bytes), c.text);
    EXPECT_EQ(utf16leUnits(c.bytes), c.units);
    std::vector<uint8_t> written;
    appendUtf16le(written, c.units);
    EXPECT_EQ(utf16leUnits(written), c.units);
  }
}

}  // namespace
}  // namespace zq
