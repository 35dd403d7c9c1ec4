#include "core/prefix_snapshots.h"

#include <dirent.h>
#include <fcntl.h>
#include <ftw.h>
#include <linux/fs.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>

#include "core/prefix_drives.h"
#include "core/text.h"

namespace zq {
namespace {

constexpr const char* kStoreName = "/.zq-snapshots";
constexpr std::u16string_view kDevicePrefix =
    u"\\\\?\\GLOBALROOT\\Device\\HarddiskVolumeShadowCopy";
constexpr long kXfsMagic = 0x58465342;
constexpr long kBtrfsMagic = 0x9123683E;

std::string realFolder(const std::string& path) {
  char buffer[PATH_MAX];
  return realpath(path.c_str(), buffer) ? std::string(buffer) : std::string();
}

bool inside(const std::string& path, const std::string& folder) {
  if (folder == "/") return true;
  return path == folder || (path.size() > folder.size() &&
                            path.compare(0, folder.size(), folder) == 0 &&
                            path[folder.size()] == '/');
}

// A drive whose folder can be cloned into the prefix's store.
bool canSnapshot(const DriveInfo& drive, const std::string& prefixDir) {
  if (drive.type != DriveType::Fixed) return false;
  const std::string root = realFolder(drive.hostRoot);
  const std::string prefix = realFolder(prefixDir);
  if (root.empty() || prefix.empty() || inside(prefix, root)) return false;
  struct statfs fs;
  if (statfs(root.c_str(), &fs) != 0) return false;
  const long type = static_cast<long>(fs.f_type);
  if (type != kXfsMagic && type != kBtrfsMagic) return false;
  struct stat a, b;
  return stat(root.c_str(), &a) == 0 && stat(prefix.c_str(), &b) == 0 && a.st_dev == b.st_dev;
}

int removeEntry(const char* path, const struct stat*, int flag, struct FTW*) {
  if (flag == FTW_DP) {
    rmdir(path);
  } else {
    unlink(path);
  }
  return 0;  // on with the rest whatever one entry did
}

void removeTree(const std::string& path) {
  nftw(path.c_str(), removeEntry, 32, FTW_DEPTH | FTW_PHYS);
}

// Clones the tree below `from` into the new folder `to`: folders are made,
// files cloned read-only, links copied. Folders of other file systems and
// files that cannot be cloned are left out (they are read live). False
// when a folder cannot be made.
bool cloneTree(const std::string& from, const std::string& to, dev_t device) {
  DIR* dir = opendir(from.c_str());
  if (!dir) return true;
  bool ok = true;
  while (dirent* entry = readdir(dir)) {
    const std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    const std::string source = from + "/" + name;
    const std::string target = to + "/" + name;
    struct stat st;
    if (lstat(source.c_str(), &st) != 0) continue;
    if (S_ISDIR(st.st_mode)) {
      if (st.st_dev != device) continue;
      if (mkdir(target.c_str(), 0755) != 0 || !cloneTree(source, target, device)) {
        ok = false;
        break;
      }
    } else if (S_ISREG(st.st_mode)) {
      const int in = open(source.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
      if (in < 0) continue;
      const int out = open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0444);
      const bool cloned = out >= 0 && ioctl(out, FICLONE, in) == 0;
      if (out >= 0) close(out);
      close(in);
      if (!cloned) unlink(target.c_str());
    } else if (S_ISLNK(st.st_mode)) {
      char link[PATH_MAX];
      const ssize_t n = readlink(source.c_str(), link, sizeof(link) - 1);
      if (n > 0) {
        link[n] = '\0';
        if (symlink(link, target.c_str()) != 0) continue;
      }
    }
  }
  closedir(dir);
  return ok;
}

class DoneOperation final : public SnapshotOperation {
 public:
  explicit DoneOperation(SnapshotStatus status) : status_(status) {}
  bool queryStatus(SnapshotStatus& status) override {
    status = status_;
    return true;
  }

 private:
  SnapshotStatus status_;
};

std::unique_ptr<SnapshotOperation> done(SnapshotStatus status = SnapshotStatus::Finished) {
  return std::make_unique<DoneOperation>(status);
}

class PrefixSnapshotService final : public SnapshotService {
 public:
  PrefixSnapshotService(std::string prefixDir, std::vector<DriveInfo> drives,
                        std::shared_ptr<SnapshotDevices> devices)
      : store_(prefixDir + kStoreName),
        prefixDir_(std::move(prefixDir)),
        drives_(std::move(drives)),
        devices_(std::move(devices)) {}

  ~PrefixSnapshotService() override { removeAll(); }

  bool initializeForBackup() override { return true; }
  std::unique_ptr<SnapshotOperation> gatherWriterMetadata() override { return done(); }
  bool startSnapshotSet() override {
    removeAll();
    volumes_.clear();
    return true;
  }

  bool addToSnapshotSet(std::u16string_view volumeRoot, uint64_t& snapshotId) override {
    if (volumeRoot.size() < 2 || volumeRoot[1] != u':') return false;
    const char16_t letter = upperChar(volumeRoot[0]);
    for (const DriveInfo& drive : drives_) {
      if (drive.letter != letter || !canSnapshot(drive, prefixDir_)) continue;
      snapshotId = volumes_.size();
      volumes_.push_back({drive, {}, {}, -1});
      return true;
    }
    return false;
  }

  std::unique_ptr<SnapshotOperation> prepareForBackup() override {
    if (mkdir(store_.c_str(), 0700) != 0 && errno != EEXIST) return nullptr;
    return done();
  }

  std::unique_ptr<SnapshotOperation> doSnapshotSet() override {
    for (Volume& volume : volumes_) {
      if (!take(volume)) {
        removeAll();
        return done(SnapshotStatus::Failed);
      }
    }
    return done();
  }

  bool snapshotDevice(uint64_t snapshotId, std::u16string& device) override {
    if (snapshotId >= volumes_.size() || volumes_[snapshotId].device.empty()) return false;
    device = volumes_[snapshotId].device;
    return true;
  }

  std::unique_ptr<SnapshotOperation> backupComplete() override { return done(); }

 private:
  struct Volume {
    DriveInfo drive;
    std::string folder;     // the copy
    std::u16string device;  // its device name
    int lock;               // held while the copy exists
  };

  bool take(Volume& volume) {
    const std::string root = realFolder(volume.drive.hostRoot);
    std::string lock = store_ + "/" + static_cast<char>(volume.drive.letter) + "-XXXXXX.lock";
    volume.lock = mkstemps(lock.data(), 5);
    if (volume.lock < 0) return false;
    volume.folder = lock.substr(0, lock.size() - 5);
    struct stat st;
    if (flock(volume.lock, LOCK_EX | LOCK_NB) != 0 || root.empty() ||
        stat(root.c_str(), &st) != 0 || mkdir(volume.folder.c_str(), 0755) != 0) {
      unlink(lock.c_str());
      close(volume.lock);
      volume.lock = -1;
      volume.folder.clear();
      return false;
    }
    if (!cloneTree(root, volume.folder, st.st_dev)) return false;
    volume.device = devices_->add(volume.folder);
    return true;
  }

  void removeAll() {
    for (Volume& volume : volumes_) {
      if (!volume.device.empty()) devices_->remove(volume.device);
      volume.device.clear();
      if (!volume.folder.empty()) {
        removeTree(volume.folder);
        unlink((volume.folder + ".lock").c_str());
        volume.folder.clear();
      }
      if (volume.lock >= 0) close(volume.lock);
      volume.lock = -1;
    }
  }

  std::string store_;
  std::string prefixDir_;
  std::vector<DriveInfo> drives_;
  std::shared_ptr<SnapshotDevices> devices_;
  std::vector<Volume> volumes_;
};

}  // namespace

std::u16string SnapshotDevices::add(const std::string& hostFolder) {
  std::lock_guard<std::mutex> hold(mutex_);
  const std::u16string device = std::u16string(kDevicePrefix) + utf8ToWide(std::to_string(next_++));
  folders_[wideLower(device)] = hostFolder;
  return device;
}

void SnapshotDevices::remove(const std::u16string& device) {
  std::lock_guard<std::mutex> hold(mutex_);
  folders_.erase(wideLower(device));
}

bool SnapshotDevices::hostPath(std::u16string_view windowsPath, std::string& out) const {
  if (windowsPath.size() < kDevicePrefix.size() || windowsPath[0] != u'\\') return false;
  std::lock_guard<std::mutex> hold(mutex_);
  if (folders_.empty()) return false;
  size_t end = kDevicePrefix.size();
  while (end < windowsPath.size() && windowsPath[end] >= u'0' && windowsPath[end] <= u'9') ++end;
  const auto found = folders_.find(wideLower(windowsPath.substr(0, end)));
  if (found == folders_.end()) return false;
  const std::u16string_view rest = windowsPath.substr(end);
  if (!rest.empty() && rest[0] != u'\\') return false;
  WindowsPathParts parts;
  if (!splitWindowsPath(u"C:\\" + std::u16string(rest.empty() ? rest : rest.substr(1)), parts)) {
    out.clear();
    return true;  // below the device, but not a path: nothing there
  }
  out = hostPathBelow(found->second, parts.components);
  return true;
}

int removeStaleSnapshots(const std::string& prefixDir) {
  const std::string store = prefixDir + kStoreName;
  DIR* dir = opendir(store.c_str());
  if (!dir) return 0;
  std::vector<std::string> names;
  while (dirent* entry = readdir(dir)) {
    const std::string name = entry->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  closedir(dir);
  int removed = 0;
  for (const std::string& name : names) {
    const bool isLock = name.size() > 5 && name.compare(name.size() - 5, 5, ".lock") == 0;
    const std::string copy = store + "/" + (isLock ? name.substr(0, name.size() - 5) : name);
    const std::string lock = copy + ".lock";
    if (!isLock) {
      // A copy without its lock file was left half made.
      if (access(lock.c_str(), F_OK) != 0) {
        removeTree(copy);
        ++removed;
      }
      continue;
    }
    const int fd = open(lock.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0) continue;
    if (flock(fd, LOCK_EX | LOCK_NB) == 0) {
      removeTree(copy);
      unlink(lock.c_str());
      ++removed;
    }
    close(fd);
  }
  return removed;
}

std::unique_ptr<SnapshotService> prefixSnapshotService(const std::string& prefixDir,
                                                       const std::vector<DriveInfo>& drives,
                                                       std::shared_ptr<SnapshotDevices> devices) {
  removeStaleSnapshots(prefixDir);
  for (const DriveInfo& drive : drives) {
    if (canSnapshot(drive, prefixDir)) {
      return std::make_unique<PrefixSnapshotService>(prefixDir, drives, std::move(devices));
    }
  }
  return nullptr;
}

}  // namespace zq
