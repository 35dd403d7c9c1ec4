#include "testing/sample_program_file.h"

#include <algorithm>

#include "core/byte_stream.h"

namespace zq {
namespace {

constexpr uint32_t kSectionRva = 0x1000;
constexpr uint32_t kSectionFileOffset = 0x200;

void padTo(std::string& bytes, size_t size) {
  if (bytes.size() < size) bytes.resize(size, '\0');
}

// Width, height, colour count and bit count of a picture, as a group lists them.
struct PictureSize {
  int width = 0;
  int height = 0;
  int bitCount = 32;
};

PictureSize sizeOf(const std::string& picture) {
  ByteReader reader(picture);
  if (picture.rfind("\x89PNG", 0) == 0) {
    // The header chunk follows the 8-byte signature and the chunk's length and name.
    auto be32 = [&](size_t at) {
      uint32_t v = 0;
      for (size_t i = 0; i < 4; ++i) v = v << 8 | static_cast<uint8_t>(picture[at + i]);
      return static_cast<int>(v);
    };
    return {be32(16), be32(20), 32};
  }
  uint32_t header = 0, width = 0, height = 0;
  uint16_t planes = 0, bits = 0;
  reader.u32(header);
  reader.u32(width);
  reader.u32(height);
  reader.u16(planes);
  reader.u16(bits);
  return {static_cast<int>(width), static_cast<int>(height / 2), bits};
}

}  // namespace

std::string bitmapIconPicture(const PixelCanvas& picture, int bitCount) {
  const int w = picture.width(), h = picture.height();
  std::vector<uint32_t> palette;
  if (bitCount == 4) {
    for (uint32_t c : picture.pixels()) {
      const uint32_t opaque = c | 0xFF;
      if (palette.size() < 16 && std::find(palette.begin(), palette.end(), opaque) == palette.end())
        palette.push_back(opaque);
    }
  }
  std::string out;
  appendU32LE(out, 40);
  appendU32LE(out, static_cast<uint32_t>(w));
  appendU32LE(out, static_cast<uint32_t>(h * 2));
  appendU16LE(out, 1);
  appendU16LE(out, static_cast<uint16_t>(bitCount));
  for (int i = 0; i < 4; ++i) appendU32LE(out, 0);  // no compression, sizes, resolution
  appendU32LE(out, static_cast<uint32_t>(palette.size()));
  appendU32LE(out, 0);
  for (uint32_t c : palette) {
    out.push_back(static_cast<char>(c >> 8));
    out.push_back(static_cast<char>(c >> 16));
    out.push_back(static_cast<char>(c >> 24));
    out.push_back('\0');
  }
  const size_t rowBytes = (size_t(w) * bitCount + 31) / 32 * 4;
  for (int y = h - 1; y >= 0; --y) {
    std::string row(rowBytes, '\0');
    for (int x = 0; x < w; ++x) {
      const uint32_t c = picture.at(x, y);
      if (bitCount == 4) {
        const auto at = std::find(palette.begin(), palette.end(), c | 0xFF) - palette.begin();
        const int index = at < static_cast<long>(palette.size()) ? static_cast<int>(at) : 0;
        row[x / 2] = static_cast<char>(row[x / 2] | (index << (x % 2 ? 0 : 4)));
      } else {
        const size_t at = size_t(x) * (bitCount / 8);
        row[at] = static_cast<char>(c >> 8);
        row[at + 1] = static_cast<char>(c >> 16);
        row[at + 2] = static_cast<char>(c >> 24);
        if (bitCount == 32) row[at + 3] = static_cast<char>(c);
      }
    }
    out += row;
  }
  const size_t maskRowBytes = (size_t(w) + 31) / 32 * 4;
  for (int y = h - 1; y >= 0; --y) {
    std::string row(maskRowBytes, '\0');
    for (int x = 0; x < w; ++x) {
      if ((picture.at(x, y) & 0xFF) < 0x80) row[x / 8] = static_cast<char>(row[x / 8] | (0x80 >> (x % 8)));
    }
    out += row;
  }
  return out;
}

std::string programFileWithIcons(const std::vector<std::string>& pictures, bool sixtyFourBit) {
  // The resource tree: the root lists two types (icons, groups), each type
  // its names, each name one language, which points at a data entry.
  const uint32_t n = static_cast<uint32_t>(pictures.size());
  const uint32_t root = 0;
  const uint32_t iconNames = root + 16 + 2 * 8;
  const uint32_t groupNames = iconNames + 16 + n * 8;
  const uint32_t languages = groupNames + 16 + 8;  // n + 1 of them, 24 bytes each
  const uint32_t dataEntries = languages + (n + 1) * 24;
  uint32_t dataAt = dataEntries + (n + 1) * 16;

  std::string group;
  appendU16LE(group, 0);
  appendU16LE(group, 1);
  appendU16LE(group, static_cast<uint16_t>(n));
  for (uint32_t i = 0; i < n; ++i) {
    const PictureSize size = sizeOf(pictures[i]);
    group.push_back(static_cast<char>(size.width >= 256 ? 0 : size.width));
    group.push_back(static_cast<char>(size.height >= 256 ? 0 : size.height));
    group.push_back(static_cast<char>(size.bitCount == 4 ? 16 : 0));
    group.push_back('\0');
    appendU16LE(group, 1);
    appendU16LE(group, static_cast<uint16_t>(size.bitCount));
    appendU32LE(group, static_cast<uint32_t>(pictures[i].size()));
    appendU16LE(group, static_cast<uint16_t>(i + 1));
  }
  std::vector<std::string> blobs = pictures;
  blobs.push_back(group);

  auto directory = [](std::string& out, uint16_t entries) {
    for (int i = 0; i < 3; ++i) appendU32LE(out, 0);  // flags, time, version
    appendU16LE(out, 0);
    appendU16LE(out, entries);
  };
  auto entry = [](std::string& out, uint32_t id, uint32_t offset, bool isDirectory) {
    appendU32LE(out, id);
    appendU32LE(out, offset | (isDirectory ? 0x80000000u : 0));
  };
  std::string tree;
  directory(tree, 2);
  entry(tree, 3, iconNames, true);
  entry(tree, 14, groupNames, true);
  directory(tree, static_cast<uint16_t>(n));
  for (uint32_t i = 0; i < n; ++i) entry(tree, i + 1, languages + i * 24, true);
  directory(tree, 1);
  entry(tree, 1, languages + n * 24, true);
  for (uint32_t i = 0; i <= n; ++i) {
    directory(tree, 1);
    entry(tree, 0x409, dataEntries + i * 16, false);
  }
  std::string data;
  for (const std::string& blob : blobs) {
    appendU32LE(tree, kSectionRva + dataAt);
    appendU32LE(tree, static_cast<uint32_t>(blob.size()));
    appendU32LE(tree, 0);
    appendU32LE(tree, 0);
    data += blob;
    data.resize((data.size() + 3) / 4 * 4, '\0');
    dataAt = dataEntries + (n + 1) * 16 + static_cast<uint32_t>(data.size());
  }
  std::string section = tree + data;

  std::string file = "MZ";
  padTo(file, 0x3C);
  appendU32LE(file, 0x40);
  file += std::string("PE\0\0", 4);
  const uint16_t optionalSize = sixtyFourBit ? 240 : 224;
  appendU16LE(file, sixtyFourBit ? 0x8664 : 0x14C);
  appendU16LE(file, 1);  // one section
  appendU32LE(file, 0);
  appendU32LE(file, 0);
  appendU32LE(file, 0);
  appendU16LE(file, optionalSize);
  appendU16LE(file, 0x0102);
  const size_t optional = file.size();
  appendU16LE(file, sixtyFourBit ? 0x20B : 0x10B);
  const size_t directories = optional + (sixtyFourBit ? 112 : 96);
  padTo(file, directories - 4);
  appendU32LE(file, 16);
  padTo(file, directories + 2 * 8);
  appendU32LE(file, kSectionRva);
  appendU32LE(file, static_cast<uint32_t>(section.size()));
  padTo(file, optional + optionalSize);
  file += std::string(".rsrc\0\0\0", 8);
  appendU32LE(file, static_cast<uint32_t>(section.size()));
  appendU32LE(file, kSectionRva);
  appendU32LE(file, static_cast<uint32_t>(section.size()));
  appendU32LE(file, kSectionFileOffset);
  padTo(file, file.size() + 16);  // relocations, line numbers, flags
  padTo(file, kSectionFileOffset);
  return file + section;
}

}  // namespace zq
