// TShadowCopy: one snapshot set of the machine's volumes for the length of a
// backup run, so that files other programs hold open are read as they were
// when the set was taken. The run creates it, initialises it, adds the
// volumes, takes the snapshots and asks translatePath for every file it
// reads; destroying it removes the snapshots.
//
// Only NTFS volumes are added, at most 64. A volume whose snapshot has no
// known device name is never translated: its files are read live.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/snapshot_service.h"

namespace zq {

class TShadowCopy {
 public:
  static constexpr size_t kMaxVolumes = 64;

  // `sleep` waits between polls of a running operation (milliseconds);
  // tests make it instant.
  explicit TShadowCopy(std::function<void(int milliseconds)> sleep = {});
  ~TShadowCopy();
  TShadowCopy(const TShadowCopy&) = delete;
  TShadowCopy& operator=(const TShadowCopy&) = delete;

  // Starts a snapshot set on the current machine. False when the machine is
  // older than Windows XP, has no snapshot service, or the service refuses.
  bool initializeSnapshot();
  // Adds a volume by its root ("C:\"). False for a volume that is not NTFS,
  // a 65th volume, one the service refuses, or before initialisation.
  bool addVolume(std::u16string_view root);
  // Takes the snapshots. False when no volume was added or a step failed,
  // the taking of the set included.
  bool createSnapshots();
  // The path of a file in the snapshot of its volume ("c:\Mail\a.dbx" ->
  // device + "\Mail\a.dbx"). False for paths without a drive letter, on a
  // volume not in the set, or whose snapshot has no device name.
  bool translatePath(std::u16string_view path, std::u16string& out) const;

  bool active() const { return active_; }
  const std::vector<std::u16string>& volumes() const { return volumes_; }
  const std::vector<std::u16string>& devices() const { return devices_; }

 private:
  // Polls the operation every 300 ms for about two minutes; true only when
  // it finished and succeeded.
  bool waitAsync(SnapshotOperation* operation);

  std::function<void(int)> sleep_;
  std::unique_ptr<SnapshotService> components_;
  bool active_ = false;
  std::vector<uint64_t> snapshotIds_;
  std::vector<std::u16string> volumes_;
  std::vector<std::u16string> devices_;
};

}  // namespace zq
