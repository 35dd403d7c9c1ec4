#include "stub/entry_paths.h"

#include <sys/stat.h>

#include <filesystem>
#include <system_error>

#include "core/known_folders.h"
#include "core/machine.h"
#include "core/paths.h"
#include "core/printable_text.h"
#include "core/text.h"
#include "stub/undo_manifest.h"

namespace zq {
namespace {

void setWhy(std::string* why, std::string text) {
  if (why != nullptr) *why = std::move(text);
}

std::string quoted(std::u16string_view text) { return "\"" + printableText(text) + "\""; }

bool isAsciiLetter(char16_t c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'); }

// Splits at "\" and "/" and checks every non-empty component.
bool plainComponents(std::u16string_view text, std::vector<std::u16string>& out, std::string* why) {
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find_first_of(u"\\/", start);
    if (end == std::u16string_view::npos) end = text.size();
    const std::u16string_view part = text.substr(start, end - start);
    if (!part.empty()) {
      std::string reason;
      if (!isPlainName(part, &reason)) {
        setWhy(why, "the folder " + quoted(text) + " has a bad component: " + reason);
        return false;
      }
      out.emplace_back(part);
    }
    start = end + 1;
  }
  return true;
}

bool isInside(const std::filesystem::path& path, const std::filesystem::path& folder) {
  auto p = path.begin();
  for (auto f = folder.begin(); f != folder.end(); ++f, ++p) {
    if (f->empty()) continue;  // a trailing separator
    if (p == path.end() || *p != *f) return false;
  }
  return true;
}

std::filesystem::path canonicalHost(const std::string& hostPath) {
  std::error_code error;
  std::filesystem::path canonical = std::filesystem::weakly_canonical(hostPath, error);
  return error ? std::filesystem::path(hostPath).lexically_normal() : canonical;
}

}  // namespace

bool splitRelativeFolder(std::u16string_view folder, std::vector<std::u16string>& components,
                         std::string* why) {
  components.clear();
  if (!plainComponents(folder, components, why)) {
    components.clear();
    return false;
  }
  return true;
}

bool checkSourceFolder(std::u16string_view folder, std::u16string& normalized, std::string* why) {
  normalized.clear();
  std::u16string root;
  std::u16string_view rest;
  if (folder.size() >= 3 && isAsciiLetter(folder[0]) && folder[1] == u':' &&
      (folder[2] == u'\\' || folder[2] == u'/')) {
    root = std::u16string(1, upperChar(folder[0])) + u":";
    rest = folder.substr(3);
  } else if (folder.size() > 2 && folder[0] == u'\\' && folder[1] == u'\\') {
    // \\server\share\...: server and share are plain names like the rest.
    std::vector<std::u16string> head;
    const std::u16string_view unc = folder.substr(2);
    const size_t server = unc.find(u'\\');
    const size_t share = server == std::u16string_view::npos ? server : unc.find(u'\\', server + 1);
    const std::u16string_view shareText = unc.substr(0, share);
    if (server == std::u16string_view::npos || !plainComponents(shareText, head, why) ||
        head.size() != 2) {
      if (why != nullptr && why->empty())
        *why = "the source folder " + quoted(folder) + " names no share";
      return false;
    }
    root = u"\\\\" + head[0] + u"\\" + head[1];
    rest = share == std::u16string_view::npos ? std::u16string_view{} : unc.substr(share + 1);
  } else {
    setWhy(why, "the source folder " + quoted(folder) + " is not an absolute drive path");
    return false;
  }
  std::vector<std::u16string> parts;
  if (!plainComponents(rest, parts, why)) return false;
  normalized = root + u"\\";
  for (const auto& part : parts) normalized += part + u"\\";
  if (root.starts_with(u"\\\\") && currentMachine().hostPath(normalized).empty()) {
    setWhy(why, "the share of the source folder " + quoted(folder) +
                    " is not reachable on this computer");
    normalized.clear();
    return false;
  }
  return true;
}

namespace {

bool isSystemFolder(const std::filesystem::path& path) {
  static const char* const kSystemFolders[] = {"/etc",  "/usr", "/bin",  "/sbin",
                                               "/boot", "/dev", "/proc", "/sys"};
  for (const char* folder : kSystemFolders) {
    if (isInside(path, folder)) return true;
  }
  // /lib, /lib32, /lib64, /libx32 ...
  auto first = path.begin();
  if (first != path.end() && *first == "/" && ++first != path.end()) {
    return first->string().starts_with("lib");
  }
  return false;
}

}  // namespace

bool isHostSystemPath(const std::string& hostPath) {
  return isSystemFolder(canonicalHost(hostPath));
}

bool isProtectedTarget(std::u16string_view target, std::string* why) {
  TargetGuard guard;
  return guard.isProtected(target, why);
}

// The path with its links resolved as far as it exists. Only a target that
// is itself a link needs more than its folder's real path.
std::filesystem::path TargetGuard::realPath(const std::string& hostPath) {
  const size_t slash = hostPath.rfind('/');
  struct stat st;
  if (slash == std::string::npos || slash + 1 == hostPath.size() ||
      (lstat(hostPath.c_str(), &st) == 0 && S_ISLNK(st.st_mode))) {
    return canonicalHost(hostPath);
  }
  const std::string folder = slash == 0 ? "/" : hostPath.substr(0, slash);
  auto [known, added] = realFolders_.try_emplace(folder);
  if (added) known->second = canonicalHost(folder);
  return known->second / hostPath.substr(slash + 1);
}

bool TargetGuard::isProtected(std::u16string_view target, std::string* why) {
  Machine& machine = currentMachine();
  if (!windowsLooked_) {
    windowsLooked_ = true;
    undo_ = undoFolder();
    windows_ = windowsFolder();
    const std::string windowsHost = windows_.empty() ? "" : machine.hostPath(windows_);
    if (!windowsHost.empty()) windowsReal_ = canonicalHost(windowsHost);
  }
  // What earlier restores replaced is kept there for "--undo".
  if (!undo_.empty() && isInsideFolder(target, undo_)) {
    setWhy(why, printableText(target) + " lies in the undo folder of the restore program");
    return true;
  }
  if (!windows_.empty() && isInsideFolder(target, windows_)) {
    setWhy(why, printableText(target) + " lies in the Windows folder");
    return true;
  }
  const std::string host = machine.hostPath(target);
  if (host.empty()) return false;  // nothing can be written there anyway
  const std::filesystem::path real = realPath(host);
  if (isSystemFolder(real)) {
    setWhy(why, printableText(target) + " lies in a system folder of the host (" + host + ")");
    return true;
  }
  if (!windowsReal_.empty() && isInside(real, windowsReal_)) {
    setWhy(why, printableText(target) + " lies in the Windows folder (" + host + ")");
    return true;
  }
  return false;
}

}  // namespace zq
