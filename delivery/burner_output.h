// Reading what the burning tool prints: the drive list, a drive's medium,
// speeds and free space, the image size, the progress of a write, and the
// reason of a failure. Pure functions over text, so recorded answers of real
// drives can be fed to them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zq {

// One drive of "-devices": address "/dev/sr0", vendor and product.
struct DriveAddress {
  std::string address;
  std::string vendor;
  std::string product;
};

std::vector<DriveAddress> parseDriveList(const std::vector<std::string>& lines);

// The medium in a drive, as "-outdev ... -list_speeds -tell_media_space"
// describe it.
struct DiscInfo {
  bool present = false;  // a medium is in the drive
  std::string type;      // "CD-RW", "DVD+R", "stdio file, overwriteable", ...
  bool blank = false;
  bool appendable = false;
  // The write speed the drive announces as its best, in kB/s (1000 bytes),
  // 0 when it names none (a pseudo-drive).
  int64_t maxWriteSpeed = 0;
  int64_t freeSectors = -1;  // 2048-byte sectors a new session may use; -1 unknown

  // CD-ROM, CD-R and CD-RW, and a drive without a medium: speeds count in
  // the CD's single speed.
  bool cdFamily() const;
  // The medium can be blanked or overwritten: the rewritable kinds and
  // overwritable pseudo-drives.
  bool erasable() const;
};

DiscInfo parseDiscInfo(const std::vector<std::string>& lines);

// "Image size   : 192s" of "-print_size"; -1 when missing.
int64_t parseImageSize(const std::vector<std::string>& lines);

// The sectors written so far from a progress line ("... Writing:  9584s
// 64.5% ..."), when the line is one.
std::optional<int64_t> parseWrittenSectors(std::string_view line);

// The line announces that the track or session is being closed.
bool isFinalizingLine(std::string_view line);

// The message of the first problem of severity SORRY or worse ("No space
// left on device"), empty when there is none.
std::string problemText(const std::vector<std::string>& lines);

}  // namespace zq
