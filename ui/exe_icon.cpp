#include "ui/exe_icon.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "core/byte_stream.h"
#include "core/machine.h"
#include "ui/png_file.h"

namespace zq {
namespace {

constexpr uint32_t kIconType = 3;        // one picture
constexpr uint32_t kIconGroupType = 14;  // the list of a group's pictures
constexpr int kMaxIconSide = 256;
constexpr uint64_t kMaxReadBytes = 64u << 20;

// A little-endian number at a position of a byte string; nothing when the
// bytes are not all there.
template <typename T>
std::optional<T> numberAt(std::string_view bytes, uint64_t at) {
  if (at > bytes.size() || bytes.size() - at < sizeof(T)) return std::nullopt;
  ByteReader reader(bytes.substr(at, sizeof(T)));
  T v = 0;
  if constexpr (sizeof(T) == 2) reader.u16(v);
  else reader.u32(v);
  return v;
}

std::optional<uint32_t> u32At(std::string_view bytes, uint64_t at) {
  return numberAt<uint32_t>(bytes, at);
}

std::optional<uint16_t> u16At(std::string_view bytes, uint64_t at) {
  return numberAt<uint16_t>(bytes, at);
}

// Where the resources lie in the file: their section's bytes and the
// address the image loads that section at.
struct ResourceSection {
  uint64_t fileOffset = 0;
  uint64_t fileSize = 0;
  uint32_t virtualAddress = 0;  // of the section
  uint32_t directoryRva = 0;    // of the root resource directory
};

// Finds the resource section from the headers (the first bytes of the file).
std::optional<ResourceSection> findResources(std::string_view head) {
  if (head.substr(0, 2) != "MZ") return std::nullopt;
  const auto peAt = u32At(head, 0x3C);
  if (!peAt || head.substr(std::min<uint64_t>(*peAt, head.size()), 4) != std::string_view("PE\0\0", 4)) {
    return std::nullopt;
  }
  const uint64_t coff = *peAt + 4;
  const auto sections = u16At(head, coff + 2);
  const auto optionalSize = u16At(head, coff + 16);
  const uint64_t optional = coff + 20;
  const auto magic = u16At(head, optional);
  if (!sections || !optionalSize || !magic) return std::nullopt;
  // The data directories follow the fixed fields, which are longer in a
  // 64-bit image; the resource directory is the third.
  const uint64_t directories = optional + (*magic == 0x20B ? 112 : *magic == 0x10B ? 96 : 0);
  if (directories == optional) return std::nullopt;
  const auto directoryCount = u32At(head, directories - 4);
  if (!directoryCount || *directoryCount < 3 || directories + 3 * 8 > optional + *optionalSize) {
    return std::nullopt;
  }
  const auto resourceRva = u32At(head, directories + 2 * 8);
  if (!resourceRva || *resourceRva == 0) return std::nullopt;
  const uint64_t table = optional + *optionalSize;
  for (uint32_t i = 0; i < *sections; ++i) {
    const uint64_t at = table + uint64_t{i} * 40;
    const auto virtualSize = u32At(head, at + 8);
    const auto virtualAddress = u32At(head, at + 12);
    const auto rawSize = u32At(head, at + 16);
    const auto rawOffset = u32At(head, at + 20);
    if (!virtualSize || !virtualAddress || !rawSize || !rawOffset) return std::nullopt;
    const uint64_t extent = std::max(*virtualSize, *rawSize);
    if (*resourceRva >= *virtualAddress && *resourceRva - *virtualAddress < extent) {
      return ResourceSection{*rawOffset, *rawSize, *virtualAddress, *resourceRva};
    }
  }
  return std::nullopt;
}

// The resource tree inside the section's bytes.
class Resources {
 public:
  Resources(std::string_view section, const ResourceSection& where)
      : bytes_(section), where_(where) {}

  // The data of the first entry of a type (or of the given numeric id), of
  // whatever language comes first.
  std::optional<std::string_view> find(uint32_t type, std::optional<uint32_t> id) const {
    const auto root = directoryOffset();
    if (!root) return std::nullopt;
    const auto names = entry(*root, type, true);
    if (!names) return std::nullopt;
    const auto languages = id ? entry(*names, *id, true) : firstEntry(*names, true);
    if (!languages) return std::nullopt;
    const auto data = firstEntry(*languages, false);
    if (!data) return std::nullopt;
    const auto rva = u32At(bytes_, *data);
    const auto size = u32At(bytes_, *data + 4);
    if (!rva || !size || *rva < where_.virtualAddress) return std::nullopt;
    const uint64_t at = *rva - where_.virtualAddress;
    if (at > bytes_.size() || bytes_.size() - at < *size) return std::nullopt;
    return bytes_.substr(at, *size);
  }

 private:
  std::optional<uint64_t> directoryOffset() const {
    if (where_.directoryRva < where_.virtualAddress) return std::nullopt;
    return uint64_t{where_.directoryRva} - where_.virtualAddress;
  }

  // A directory's entry with a numeric id; its target must be a directory
  // (`wantDirectory`) or a data entry. Offsets are from the tree's root.
  std::optional<uint64_t> entry(uint64_t directory, uint32_t id, bool wantDirectory) const {
    const auto named = u16At(bytes_, directory + 12);
    const auto numbered = u16At(bytes_, directory + 14);
    if (!named || !numbered) return std::nullopt;
    for (uint32_t i = *named; i < uint32_t{*named} + *numbered; ++i) {
      const auto name = u32At(bytes_, directory + 16 + uint64_t{i} * 8);
      if (name && *name == id) return target(directory, i, wantDirectory);
    }
    return std::nullopt;
  }

  std::optional<uint64_t> firstEntry(uint64_t directory, bool wantDirectory) const {
    const auto named = u16At(bytes_, directory + 12);
    const auto numbered = u16At(bytes_, directory + 14);
    if (!named || !numbered || *named + *numbered == 0) return std::nullopt;
    return target(directory, 0, wantDirectory);
  }

  std::optional<uint64_t> target(uint64_t directory, uint32_t index, bool wantDirectory) const {
    const auto offset = u32At(bytes_, directory + 16 + uint64_t{index} * 8 + 4);
    if (!offset) return std::nullopt;
    const bool isDirectory = (*offset & 0x80000000u) != 0;
    if (isDirectory != wantDirectory) return std::nullopt;
    const uint64_t at = uint64_t{directoryOffset().value_or(0)} + (*offset & 0x7FFFFFFFu);
    // Only downwards: a tree that points back at itself must not loop.
    if (at <= directory || at >= bytes_.size()) return std::nullopt;
    return at;
  }

  std::string_view bytes_;
  ResourceSection where_;
};

// One picture listed in a group: its size, colours and resource id.
struct GroupEntry {
  int side = 0;
  int bitCount = 0;
  uint32_t id = 0;
};

std::vector<GroupEntry> groupEntries(std::string_view group) {
  std::vector<GroupEntry> out;
  const auto count = u16At(group, 4);
  if (!count || u16At(group, 2).value_or(0) != 1) return out;
  for (uint32_t i = 0; i < *count; ++i) {
    const uint64_t at = 6 + uint64_t{i} * 14;
    const auto id = u16At(group, at + 12);
    const auto bits = u16At(group, at + 6);
    if (!id || !bits) break;
    const int width = static_cast<uint8_t>(group[at]);
    out.push_back({width == 0 ? kMaxIconSide : width, *bits, *id});
  }
  return out;
}

// The smallest picture at least `size` wide, else the largest; more colours first.
std::optional<GroupEntry> bestEntry(const std::vector<GroupEntry>& entries, int size) {
  std::optional<GroupEntry> best;
  auto better = [size](const GroupEntry& a, const GroupEntry& b) {
    const bool aBig = a.side >= size, bBig = b.side >= size;
    if (aBig != bBig) return aBig;
    if (a.side != b.side) return aBig ? a.side < b.side : a.side > b.side;
    return a.bitCount > b.bitCount;
  };
  for (const GroupEntry& e : entries) {
    if (!best || better(e, *best)) best = e;
  }
  return best;
}

// A bitmap picture: a header, a palette for up to 256 colours, the colour
// rows bottom up, then the one-bit transparency mask of the same size.
RgbaImage bitmapPicture(std::string_view bytes) {
  RgbaImage out;
  const auto headerSize = u32At(bytes, 0);
  const auto width32 = u32At(bytes, 4);
  const auto height32 = u32At(bytes, 8);
  const auto bitCount = u16At(bytes, 14);
  const auto compression = u32At(bytes, 16);
  const auto used = u32At(bytes, 32);
  if (!headerSize || !width32 || !height32 || !bitCount || !compression || !used) return out;
  const int64_t width = static_cast<int32_t>(*width32);
  const int64_t height = static_cast<int32_t>(*height32) / 2;  // colour rows and mask rows
  const int bits = *bitCount;
  if (*headerSize < 40 || *compression != 0 || width <= 0 || height <= 0 ||
      width > kMaxIconSide || height > kMaxIconSide ||
      (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32)) {
    return out;
  }
  const uint64_t colours = bits <= 8 ? (*used != 0 && *used < (1u << bits) ? *used : 1u << bits) : 0;
  const uint64_t palette = *headerSize;
  const uint64_t rowBytes = (uint64_t(width) * bits + 31) / 32 * 4;
  const uint64_t maskRowBytes = (uint64_t(width) + 31) / 32 * 4;
  const uint64_t pixels = palette + colours * 4;
  const uint64_t mask = pixels + rowBytes * height;
  if (mask + maskRowBytes * height > bytes.size()) return out;
  auto byteAt = [&](uint64_t at) { return static_cast<uint8_t>(bytes[at]); };

  out.width = static_cast<int>(width);
  out.height = static_cast<int>(height);
  out.bytes.assign(size_t(width) * height * 4, 0);
  bool anyAlpha = false;
  for (int64_t y = 0; y < height; ++y) {
    const uint64_t row = pixels + rowBytes * (height - 1 - y);
    for (int64_t x = 0; x < width; ++x) {
      uint8_t* p = &out.bytes[(size_t(y) * width + x) * 4];
      if (bits >= 24) {
        const uint64_t at = row + x * (bits / 8);
        p[0] = byteAt(at + 2);
        p[1] = byteAt(at + 1);
        p[2] = byteAt(at);
        p[3] = bits == 32 ? byteAt(at + 3) : 255;
        anyAlpha = anyAlpha || (bits == 32 && p[3] != 0);
      } else {
        const uint64_t bit = uint64_t(x) * bits;
        const unsigned index = (byteAt(row + bit / 8) >> (8 - bits - bit % 8)) & ((1u << bits) - 1);
        if (index < colours) {
          const uint64_t entry = palette + index * 4;
          p[0] = byteAt(entry + 2);
          p[1] = byteAt(entry + 1);
          p[2] = byteAt(entry);
        }
        p[3] = 255;
      }
    }
  }
  // Pictures without their own transparency take it from the mask: a set
  // bit is a see-through pixel.
  if (!anyAlpha) {
    for (int64_t y = 0; y < height; ++y) {
      const uint64_t row = mask + maskRowBytes * (height - 1 - y);
      for (int64_t x = 0; x < width; ++x) {
        if ((byteAt(row + x / 8) >> (7 - x % 8)) & 1) out.bytes[(size_t(y) * width + x) * 4 + 3] = 0;
        else out.bytes[(size_t(y) * width + x) * 4 + 3] = 255;
      }
    }
  }
  return out;
}

}  // namespace

RgbaImage iconPicture(std::string_view bytes) {
  if (bytes.substr(0, 8) == std::string_view("\x89PNG\r\n\x1a\n", 8)) {
    RgbaImage png = readPngBytes(bytes);
    if (png.width > kMaxIconSide || png.height > kMaxIconSide) return {};
    return png;
  }
  return bitmapPicture(bytes);
}

RgbaImage exeIconFromBytes(std::string_view bytes, int size) {
  const auto where = findResources(bytes);
  if (!where || where->fileOffset >= bytes.size()) return {};
  const Resources resources(
      bytes.substr(where->fileOffset, std::min<uint64_t>(where->fileSize, bytes.size() - where->fileOffset)),
      *where);
  const auto group = resources.find(kIconGroupType, std::nullopt);
  if (!group) return {};
  const auto entry = bestEntry(groupEntries(*group), size);
  if (!entry) return {};
  const auto picture = resources.find(kIconType, entry->id);
  if (!picture) return {};
  return iconPicture(*picture);
}

RgbaImage exeIcon(std::u16string_view windowsPath, int size) {
  std::unique_ptr<File> file = currentMachine().openFile(windowsPath, OpenMode::Read);
  if (!file) return {};
  auto readUpTo = [&file](std::string& bytes, uint64_t end) {
    const size_t had = bytes.size();
    if (end <= had) return;
    bytes.resize(end);
    size_t got = 0;
    while (had + got < end) {
      const size_t n = file->read(bytes.data() + had + got, end - had - got);
      if (n == 0) break;
      got += n;
    }
    bytes.resize(had + got);
  };
  // The headers first, then up to the end of the resource section.
  std::string bytes;
  readUpTo(bytes, 4096);
  const auto where = findResources(bytes);
  if (!where) return {};
  const uint64_t end = where->fileOffset + where->fileSize;
  if (end > kMaxReadBytes) return {};
  readUpTo(bytes, end);
  return exeIconFromBytes(bytes, size);
}

}  // namespace zq
