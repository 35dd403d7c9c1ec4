#include "archive/companion.h"

#include <array>
#include <filesystem>
#include <system_error>

#include "archive/format.h"

namespace zq {

std::u16string companionPath(std::u16string_view archivePath) {
  const size_t keep = archivePath.size() > 4 ? archivePath.size() - 4 : 0;
  return std::u16string(archivePath.substr(0, keep)) + u"Data.dat";
}

std::string companionHostPath(std::string_view archiveHostPath) {
  size_t end = archiveHostPath.size();
  for (int dropped = 0; dropped < 4 && end > 0; ++dropped) {
    --end;
    // Step over UTF-8 continuation bytes to the start of the character.
    while (end > 0 && (static_cast<unsigned char>(archiveHostPath[end]) & 0xC0) == 0x80) --end;
  }
  return std::string(archiveHostPath.substr(0, end)) + "Data.dat";
}

bool endsInTrailer(ByteSource& file) {
  const int64_t size = file.size();
  if (size < static_cast<int64_t>(kTrailerSize)) return false;
  std::array<uint8_t, kMarkerSize> marker{};
  return file.readAt(static_cast<uint64_t>(size) - kTrailerSize, marker.data(), marker.size()) ==
             marker.size() &&
         checkMarker(marker, nullptr);
}

std::string locateBody(const std::string& executableHostPath) {
  HostFileSource executable;
  if (executable.open(executableHostPath, nullptr) && endsInTrailer(executable)) {
    return executableHostPath;
  }
  const std::string companion = companionHostPath(executableHostPath);
  std::error_code error;
  if (std::filesystem::is_regular_file(companion, error)) return companion;
  return executableHostPath;
}

}  // namespace zq
