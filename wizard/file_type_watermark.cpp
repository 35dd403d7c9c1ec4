#include "wizard/file_type_watermark.h"

#include <algorithm>
#include <chrono>
#include <random>

#include "core/machine.h"
#include "core/paths.h"
#include "core/text.h"
#include "ui/exe_icon.h"

namespace zq {

std::u16string openCommandProgram(std::u16string_view command) {
  if (!command.empty() && command[0] == u'"') {
    const size_t close = command.find(u'"', 1);
    if (close != std::u16string_view::npos) return std::u16string(command.substr(1, close - 1));
  }
  return std::u16string(command.substr(0, command.find(u' ')));
}

std::u16string registeredProgram(std::u16string_view extension) {
  Machine& machine = currentMachine();
  RegValue value;
  if (extension.empty() || !machine.readValue(RegRoot::ClassesRoot, extension, u"", value)) {
    return {};
  }
  const std::u16string fileClass = value.text();
  if (fileClass.empty() ||
      !machine.readValue(RegRoot::ClassesRoot, fileClass + u"\\shell\\open\\command", u"",
                         value)) {
    return {};
  }
  const std::u16string program = openCommandProgram(machine.expandEnvironment(value.text()));
  FileInfo info;
  if (program.empty() || !machine.fileInfo(program, info) || info.isFolder) return {};
  return program;
}

RgbaImage registeredProgramIcon(std::u16string_view extension) {
  const std::u16string program = registeredProgram(extension);
  return program.empty() ? RgbaImage{} : exeIcon(program, kWatermarkSize);
}

uint8_t lightenedChannel(uint8_t c) {
  return static_cast<uint8_t>(c + (255 - c) / 1.2 + 0.5);
}

RgbaImage watermarkPixels(const RgbaImage& icon) {
  RgbaImage out;
  if (icon.width <= 0 || icon.height <= 0) return out;
  out.width = out.height = kWatermarkSize;
  out.bytes.resize(size_t(kWatermarkSize) * kWatermarkSize * 4);
  for (int y = 0; y < kWatermarkSize; ++y) {
    // The source rows and columns this target pixel covers (at least one).
    const int y0 = y * icon.height / kWatermarkSize;
    const int y1 = std::max(y0 + 1, (y + 1) * icon.height / kWatermarkSize);
    for (int x = 0; x < kWatermarkSize; ++x) {
      const int x0 = x * icon.width / kWatermarkSize;
      const int x1 = std::max(x0 + 1, (x + 1) * icon.width / kWatermarkSize);
      double sum[3] = {0, 0, 0};
      int n = 0;
      for (int sy = y0; sy < y1; ++sy) {
        for (int sx = x0; sx < x1; ++sx, ++n) {
          const uint8_t* p = &icon.bytes[(size_t(sy) * icon.width + sx) * 4];
          const double a = p[3] / 255.0;
          for (int c = 0; c < 3; ++c) sum[c] += p[c] * a + 255 * (1 - a);  // over white
        }
      }
      uint8_t* q = &out.bytes[(size_t(y) * kWatermarkSize + x) * 4];
      for (int c = 0; c < 3; ++c) q[c] = lightenedChannel(static_cast<uint8_t>(sum[c] / n + 0.5));
      q[3] = 255;
    }
  }
  return out;
}

bool withIconProbeFile(std::u16string_view extension,
                       const std::function<void(const std::u16string& path)>& use) {
  Machine& machine = currentMachine();
  const std::u16string temp = machine.specialFolder(SpecialFolder::Temp);
  if (temp.empty() || extension.find_first_of(u"\\/:") != std::u16string_view::npos) return false;
  static std::mt19937_64 random(
      static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
  // A folder of an unforeseeable name that did not exist before: only then
  // is it ours to remove afterwards.
  std::u16string folder;
  for (int attempt = 0; attempt < 8 && folder.empty(); ++attempt) {
    const std::u16string candidate =
        addBackslash(temp) + u"zq-icons-" + utf8ToWide(std::to_string(random()));
    FileInfo info;
    if (!machine.fileInfo(candidate, info) && machine.createFolder(candidate)) folder = candidate;
  }
  if (folder.empty()) return false;
  const std::u16string path = folder + u"\\ex" + std::u16string(extension);
  bool made = false;
  if (auto file = machine.openFile(path, OpenMode::CreateNew)) {
    made = file->close();
    if (made) use(path);
    machine.deleteFile(path);
  }
  machine.removeFolder(folder);
  return made;
}

}  // namespace zq
