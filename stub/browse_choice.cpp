#include "stub/browse_choice.h"

#include <span>

#include "core/files.h"
#include "core/paths.h"
#include "core/registry_helpers.h"
#include "core/shell_link.h"
#include "core/strings.h"
#include "core/system_helpers.h"

namespace zq {
namespace {

constexpr std::u16string_view kShellFolders =
    u"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";
constexpr uint64_t kMaxLinkSize = 64 * 1024;

}  // namespace

std::u16string destinationFromPicked(std::u16string_view picked) {
  const std::u16string netHood = readUserRegString(kShellFolders, u"NetHood", u"");
  if (netHood.empty() || picked.size() < netHood.size() ||
      lowerText(picked.substr(0, netHood.size())) != lowerText(netHood)) {
    return std::u16string(picked);
  }
  const std::u16string link = addBackslash(removeBackslash(picked)) + u"target.lnk";
  std::string bytes, error;
  if (!readWholeFile(link, kMaxLinkSize, bytes, error)) return std::u16string(picked);
  const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
  const std::u16string target =
      shellLinkTarget(std::span<const uint8_t>(data, bytes.size()),
                      [](std::string_view text) { return ansiToWide(text); });
  // A place whose link cannot be read stays the folder the user picked.
  return target.empty() ? std::u16string(picked) : target;
}

}  // namespace zq
