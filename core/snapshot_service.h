// A machine's volume snapshot service: read-only, point-in-time copies of
// whole volumes, so that files other programs hold open can be read as they
// were at one moment. The calls follow the Windows service's backup
// components one to one (initialise for backup, gather the writers'
// metadata, start a set, add volumes, prepare, take the set, read each
// snapshot's device name, complete the backup); the slow ones answer with
// an operation whose status the caller polls.
//
// A snapshot's device name is a path prefix the same machine opens files
// under ("\\?\GLOBALROOT\Device\HarddiskVolumeShadowCopy1" + "\Mail\a.dbx").
// Destroying the service object removes every snapshot it took.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace zq {

enum class SnapshotStatus {
  Pending,    // still running
  Finished,   // done and succeeded
  Cancelled,  // stopped before it finished
  Failed,     // done, but failed
};

class SnapshotOperation {
 public:
  virtual ~SnapshotOperation() = default;
  // The operation's status; false when it cannot be asked.
  virtual bool queryStatus(SnapshotStatus& status) = 0;
};

class SnapshotService {
 public:
  virtual ~SnapshotService() = default;

  virtual bool initializeForBackup() = 0;
  // Null when the call itself failed.
  virtual std::unique_ptr<SnapshotOperation> gatherWriterMetadata() = 0;
  virtual bool startSnapshotSet() = 0;
  // Adds a volume by its root ("C:\"); false when the service refuses it.
  virtual bool addToSnapshotSet(std::u16string_view volumeRoot, uint64_t& snapshotId) = 0;
  virtual std::unique_ptr<SnapshotOperation> prepareForBackup() = 0;
  // Takes the snapshots of every added volume.
  virtual std::unique_ptr<SnapshotOperation> doSnapshotSet() = 0;
  // The device name of a snapshot of the set; false when it is not known.
  virtual bool snapshotDevice(uint64_t snapshotId, std::u16string& device) = 0;
  virtual std::unique_ptr<SnapshotOperation> backupComplete() = 0;
};

}  // namespace zq
