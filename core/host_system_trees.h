// The host's own trees, which a walk through a person's files has no business
// in. A prefix machine names every host folder (Z: is the host root), so a
// link inside a picked folder, or a search of Z:, can lead into them: into
// /proc, /sys and /dev, whose entries are the running system and can block
// or never end, or into the system's programs and settings, which hold
// nothing of the person's. They are known by identity, so whatever road
// leads there (a link, another drive) ends at them.
#pragma once

#include <vector>

#include "core/machine.h"

namespace zq {

class HostSystemTrees {
 public:
  enum class Kind {
    Devices,  // /proc, /sys, /dev
    System,   // those and /run, /usr, /etc, /var, /boot, /opt, /lib*, /bin, /sbin, /tmp, /snap
  };
  // Looks the trees up on the current machine; none where it has no host.
  explicit HostSystemTrees(Kind kind);

  // True when `folder` (the info of a folder) is one of the trees, or for
  // /proc and /sys, anywhere on their file systems.
  bool contains(const FileInfo& folder) const;
  bool empty() const { return folders_.empty() && volumes_.empty(); }

 private:
  std::vector<FileId> folders_;
  std::vector<uint64_t> volumes_;  // whole file systems of the running system
};

}  // namespace zq
