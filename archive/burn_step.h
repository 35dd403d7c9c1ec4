// The seam between the backup run and the disc destination: after the
// archive is written, the run hands its local files to a step that burns
// them, without knowing how that is done.
#pragma once

#include <functional>
#include <string>

#include "core/progress_view.h"

namespace zq {

// The disc destination's material: the finished archive's local files and
// the names they take on the disc.
struct DiscFiles {
  std::u16string archivePath;  // Windows path of the local file holding the archive
  std::u16string archiveName;
  std::u16string companionPath;  // the companion data file when split, else empty
  std::u16string companionName;
};

struct DiscOutcome {
  bool succeeded = false;
  bool cancelled = false;
  std::u16string errorText;  // shown under the burn failure headline
  std::string problem;
};

// Puts the files on a disc (the run does not know how).
using BurnStep = std::function<DiscOutcome(const DiscFiles&, ProgressView&)>;

}  // namespace zq
