// The restore program's way in when a display is there: the no-data box,
// the passphrase dialog and the restore wizard window.
#pragma once

#include "stub/stub_options.h"

namespace zq {

// True when an X display is named and can be opened.
bool displayAvailable();

// Runs the windows for the archive this program carries; returns the exit
// status (the terminal flow's meanings).
int runWindowed(const StubOptions& options);

}  // namespace zq
