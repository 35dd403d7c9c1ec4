// The disc step of a backup run: the finished archive (and its companion
// data file when it was split) and an "autorun.inf" go onto the medium in the
// chosen writer as a new session. It waits for the burner by pumping the
// event loop, shows its progress on the view and stops when Cancel is
// confirmed.
#pragma once

#include <string>

#include "archive/burn_step.h"
#include "core/progress_view.h"
#include "delivery/burner.h"

namespace zq {

inline constexpr std::u16string_view kBurnStartFailedText =
    u"Unable to burn the CD/DVD.\nPlease insert a new CD or DVD and try again.";

struct DiscBurnRequest {
  std::string device;   // full name of the writer at the list's position
  int speedFactor = 1;  // the speed table's value at the speed list's position
  bool eraseDisc = false;
  bool eject = false;
  // Windows path of the program's folder, where "autorun.inf" is written.
  std::u16string programFolder;
  // The archive: host path of the local file and its name on the disc.
  std::string archiveHostPath;
  std::u16string archiveName;
  // The companion data file when the archive was split (else empty).
  std::string companionHostPath;
  std::u16string companionName;
};

// Runs the disc step on `burner` (already initialised, its lists filled).
DiscOutcome burnArchive(DiscBurner& burner, const DiscBurnRequest& request, ProgressView& view);

}  // namespace zq
