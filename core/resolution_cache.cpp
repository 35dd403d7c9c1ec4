#include "core/resolution_cache.h"

#include <dirent.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>

#include "core/text.h"

namespace zq {
namespace {

// Name changes inside a folder, and the folder itself going away.
constexpr uint32_t kWatchedChanges = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO |
                                     IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;

// File systems of this computer's own disks and memory, whose every change
// the host reports. Others (network, FUSE, /proc, /sys, ...) change without
// a report and are never kept.
bool reportsEveryChange(const struct statfs& info) {
  switch (static_cast<unsigned long>(info.f_type)) {
    case 0xEF53:      // ext2, ext3, ext4
    case 0x58465342:  // xfs
    case 0x9123683E:  // btrfs
    case 0x01021994:  // tmpfs
    case 0x858458F6:  // ramfs
    case 0x794C7630:  // overlay
    case 0xF2F52010:  // f2fs
    case 0xCA451A4E:  // bcachefs
    case 0x3153464A:  // jfs
    case 0x52654973:  // reiserfs
    case 0x4D44:      // vfat
    case 0x2011BAB0:  // exfat
    case 0x5346544E:  // ntfs
    case 0x9660:      // iso9660
    case 0x15013346:  // udf
      return true;
    default:
      return false;
  }
}

std::string joinHost(const std::string& folder, const std::string& name) {
  return folder == "/" ? "/" + name : folder + "/" + name;
}

std::u16string folded(std::u16string_view name) { return wideLower(name); }

// The names of a folder as the disk has them now, without "." and "..".
bool readNames(const std::string& path, std::vector<std::string>& names) {
  DIR* dir = opendir(path.c_str());
  if (!dir) return false;
  while (const struct dirent* entry = readdir(dir)) {
    const std::string_view name = entry->d_name;
    if (name == "." || name == "..") continue;
    names.emplace_back(name);
  }
  closedir(dir);
  return true;
}

}  // namespace

// ---------------------------------------------------------------- one folder

void ResolutionCache::Folder::add(const std::string& name) {
  std::vector<std::string>& variants = byFolded[folded(utf8ToWide(name))];
  if (std::find(variants.begin(), variants.end(), name) != variants.end()) return;
  variants.push_back(name);
  ++names;
}

void ResolutionCache::Folder::remove(const std::string& name) {
  auto at = byFolded.find(folded(utf8ToWide(name)));
  if (at == byFolded.end()) return;
  std::vector<std::string>& variants = at->second;
  auto found = std::find(variants.begin(), variants.end(), name);
  if (found == variants.end()) return;
  variants.erase(found);
  --names;
  if (variants.empty()) byFolded.erase(at);
}

bool ResolutionCache::Folder::match(const std::u16string& key, const std::string& exact,
                                    std::string& found) const {
  auto at = byFolded.find(key);
  if (at == byFolded.end()) return false;
  const std::vector<std::string>& variants = at->second;
  if (std::find(variants.begin(), variants.end(), exact) != variants.end()) {
    found = exact;
  } else {
    // Several case variants (a host file system may hold "a" and "A"): the
    // lowest in byte order, so the answer never depends on listing order.
    found = *std::min_element(variants.begin(), variants.end());
  }
  return true;
}

// ---------------------------------------------------------------- the cache

ResolutionCache::ResolutionCache() { startWatching(); }

ResolutionCache::~ResolutionCache() { stopWatching(); }

void ResolutionCache::startWatching() { notify_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC); }

void ResolutionCache::stopWatching() {
  if (notify_ >= 0) close(notify_);
  notify_ = -1;
  folders_.clear();
  watched_.clear();
  names_ = 0;
}

void ResolutionCache::forgetAll() {
  std::lock_guard<std::mutex> hold(mutex_);
  // A new descriptor drops every watch and every report still queued.
  stopWatching();
  startWatching();
}

size_t ResolutionCache::keptFolders() {
  std::lock_guard<std::mutex> hold(mutex_);
  applyReports();
  return folders_.size();
}

void ResolutionCache::forget(std::map<std::string, Folder>::iterator at) {
  const int watch = at->second.watch;
  auto users = watched_.find(watch);
  if (users != watched_.end()) {
    std::erase(users->second, at->first);
    if (users->second.empty()) {
      inotify_rm_watch(notify_, watch);
      watched_.erase(users);
    }
  }
  names_ -= at->second.names;
  folders_.erase(at);
}

void ResolutionCache::forgetBelow(const std::string& path) {
  auto self = folders_.find(path);
  if (self != folders_.end()) forget(self);
  const std::string prefix = path == "/" ? path : path + "/";
  for (auto at = folders_.lower_bound(prefix);
       at != folders_.end() && at->first.compare(0, prefix.size(), prefix) == 0;) {
    forget(at++);
  }
}

void ResolutionCache::applyReports() {
  alignas(struct inotify_event) char buffer[16384];
  while (notify_ >= 0) {
    const ssize_t length = read(notify_, buffer, sizeof buffer);
    if (length < 0 && errno == EINTR) continue;
    if (length <= 0) return;  // nothing more queued
    // Room for one more report of the longest name left over: the queue
    // was empty when the read took it, so asking again would only cost a
    // system call.
    const bool drained =
        sizeof buffer - static_cast<size_t>(length) >= sizeof(struct inotify_event) + NAME_MAX + 1;
    for (ssize_t at = 0; at < length;) {
      const auto* report = reinterpret_cast<const struct inotify_event*>(buffer + at);
      at += static_cast<ssize_t>(sizeof(struct inotify_event) + report->len);
      if (report->mask & IN_Q_OVERFLOW) {
        // Reports were lost: nothing kept can be trusted.
        stopWatching();
        startWatching();
        return;
      }
      auto users = watched_.find(report->wd);
      if (users == watched_.end()) continue;  // a folder forgotten since
      // Copied: forgetting folders below changes the list.
      const std::vector<std::string> paths = users->second;
      const bool folderGone =
          (report->mask & (IN_DELETE_SELF | IN_MOVE_SELF | IN_IGNORED | IN_UNMOUNT)) != 0;
      for (const std::string& path : paths) {
        if (folderGone) {
          forgetBelow(path);
          continue;
        }
        if (report->len == 0) continue;
        const std::string name = report->name;  // NUL-padded
        // Whatever the name stood for before (a folder, a link to one) is
        // no longer what is kept below it.
        forgetBelow(joinHost(path, name));
        auto folder = folders_.find(path);
        if (folder == folders_.end()) continue;
        const size_t before = folder->second.names;
        if (report->mask & (IN_CREATE | IN_MOVED_TO)) {
          folder->second.add(name);
        } else {
          folder->second.remove(name);
        }
        names_ = names_ - before + folder->second.names;
      }
    }
    if (drained) return;
  }
}

ResolutionCache::Folder* ResolutionCache::folderAt(const std::string& path) {
  auto kept = folders_.find(path);
  if (kept != folders_.end()) return &kept->second;
  if (notify_ < 0) return nullptr;
  if (folders_.size() >= kMaxFolders || names_ >= kMaxNames) {
    stopWatching();
    startWatching();
    if (notify_ < 0) return nullptr;
  }
  struct statfs system;
  if (statfs(path.c_str(), &system) != 0 || !reportsEveryChange(system)) return nullptr;
  // Watched before it is read, so no change can fall between the two.
  const int watch = inotify_add_watch(notify_, path.c_str(), kWatchedChanges);
  if (watch < 0) return nullptr;
  std::vector<std::string> names;
  const bool read = readNames(path, names);
  if (read) ++foldersRead_;
  if (!read || names.size() > kMaxNames) {
    if (!watched_.count(watch)) inotify_rm_watch(notify_, watch);
    return nullptr;
  }
  Folder& folder = folders_[path];
  folder.watch = watch;
  for (const std::string& name : names) folder.add(name);
  names_ += folder.names;
  watched_[watch].push_back(path);
  return &folder;
}

std::string ResolutionCache::resolve(const std::string& root,
                                     const std::vector<std::u16string>& components) {
  std::lock_guard<std::mutex> hold(mutex_);
  applyReports();
  std::string path = root;
  bool present = true;  // false once a component does not exist
  for (const std::u16string& component : components) {
    const std::string name = wideToUtf8(component);
    std::string next = joinHost(path, name);
    if (present) {
      std::string found;
      if (const Folder* folder = folderAt(path)) {
        present = folder->match(folded(component), name, found);
        if (present) next = joinHost(path, found);
      } else if (struct stat st; lstat(next.c_str(), &st) != 0) {
        // Not kept: looked into afresh, as the disk has it now.
        std::vector<std::string> names;
        present = false;
        readNames(path, names);
        for (const std::string& candidate : names) {
          if (!equalsNoCase(utf8ToWide(candidate), component)) continue;
          if (!present || candidate < found) found = candidate;
          present = true;
        }
        if (present) next = joinHost(path, found);
      }
    }
    path = std::move(next);
  }
  return path;
}

}  // namespace zq
