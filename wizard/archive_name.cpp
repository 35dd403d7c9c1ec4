#include "wizard/archive_name.h"

#include <array>

#include "core/text.h"
#include "wizard/auto_run.h"

namespace zq {
namespace {

constexpr std::u16string_view kEmptyNameText = u"Please enter a file name for the archive.";
constexpr std::u16string_view kFolderInNameText =
    u"The file name must not name a folder: leave out \\, / and \"..\".";
constexpr std::u16string_view kBadCharacterText =
    u"The file name must not contain any of these characters: : * ? \" < > |";
constexpr std::u16string_view kDeviceNameText =
    u"This file name is reserved by Windows for a device (CON, PRN, AUX, NUL, COM1 to COM9, "
    u"LPT1 to LPT9). Please choose another file name.";

bool isReservedDevice(std::u16string_view stem) {
  const std::u16string upper = wideUpper(trimmedFileName(stem));
  for (std::u16string_view device : {u"CON", u"PRN", u"AUX", u"NUL"}) {
    if (upper == device) return true;
  }
  if (upper.size() != 4 || upper[3] < u'1' || upper[3] > u'9') return false;
  const std::u16string_view prefix = std::u16string_view(upper).substr(0, 3);
  return prefix == u"COM" || prefix == u"LPT";
}

}  // namespace

std::u16string trimmedFileName(std::u16string_view name) {
  size_t end = name.size();
  while (end > 0 && (name[end - 1] == u'.' || name[end - 1] == u' ')) --end;
  return std::u16string(name.substr(0, end));
}

std::optional<std::u16string_view> archiveFileNameProblem(std::u16string_view typed) {
  const std::u16string name = trimmedFileName(typed);
  // ".." alone trims to nothing, but it was meant as the folder above.
  if (name.find_first_of(u"\\/") != std::u16string::npos ||
      (name.empty() && typed.find(u"..") != std::u16string_view::npos)) {
    return kFolderInNameText;
  }
  for (char16_t c : name) {
    if (c < 0x20 || std::u16string_view(u":*?\"<>|").find(c) != std::u16string_view::npos) {
      return kBadCharacterText;
    }
  }
  const std::u16string file = withExeExtension(name);
  if (name.empty() || file.size() <= 4) return kEmptyNameText;
  // Windows takes the device however it is extended: "NUL.exe" is NUL.
  if (isReservedDevice(std::u16string_view(file).substr(0, file.find(u'.')))) return kDeviceNameText;
  return std::nullopt;
}

}  // namespace zq
