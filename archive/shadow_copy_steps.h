// The backup run's shadow copy: before anything is collected, a snapshot set
// of the fixed NTFS drives C: to Z: (the drive that receives the archive
// left out unless Windows lives on it), with the progress texts the user
// sees. Whatever fails, the run goes on reading live files.
#pragma once

#include <functional>
#include <memory>
#include <string_view>

#include "core/progress_view.h"
#include "core/shadow_copy.h"

namespace zq {

// Runs the steps; the shadow copy when its snapshots were taken, else null.
// `sleep` makes the waits (milliseconds; the view is pumped meanwhile);
// the real clock when empty.
std::unique_ptr<TShadowCopy> takeShadowCopy(ProgressView& view, std::u16string_view archivePath,
                                            const std::function<void(int)>& sleep = {});

}  // namespace zq
