// Volume snapshots of a prefix machine. A drive can be snapshotted when its
// host folder lies on a file system that shares file data between copies
// (XFS, btrfs: a reflink copy costs no data and keeps what the file held at
// that moment) and on the same file system as the prefix, which keeps the
// copies in "<prefix>/.zq-snapshots". A drive whose folder holds the prefix
// itself (the host root) is never snapshotted.
//
// Each snapshot is a folder "<letter>-XXXXXX" with the drive's tree cloned
// file by file (files read-only), beside a lock file of the same name that
// the taking process holds. Snapshots go when the service object goes; one
// left by a process that was killed is recognised by its lock no longer
// being held and is removed when the next service is created. No step
// needs more rights than the prefix's owner has.
//
// The snapshots' device names ("\\?\GLOBALROOT\Device\HarddiskVolumeShadow
// CopyN") are resolved by the machine through the table kept here.
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "core/machine.h"
#include "core/snapshot_service.h"

namespace zq {

// Device name -> host folder of the snapshots now present, shared by the
// machine and its services.
class SnapshotDevices {
 public:
  std::u16string add(const std::string& hostFolder);
  void remove(const std::u16string& device);
  // The host path of a path below a snapshot's device name; false when the
  // path does not start with one of the devices present.
  bool hostPath(std::u16string_view windowsPath, std::string& out) const;

 private:
  mutable std::mutex mutex_;
  std::map<std::u16string, std::string> folders_;  // by lower-cased device name
  unsigned next_ = 1;
};

// The service for a prefix with these drives; null when no drive can be
// snapshotted. Removes stale snapshots first.
std::unique_ptr<SnapshotService> prefixSnapshotService(const std::string& prefixDir,
                                                       const std::vector<DriveInfo>& drives,
                                                       std::shared_ptr<SnapshotDevices> devices);

// Removes the snapshots of processes that are gone; how many were removed.
int removeStaleSnapshots(const std::string& prefixDir);

}  // namespace zq
