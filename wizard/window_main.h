// The wizard's windowed start: the chosen machine, the toolkit's event loop
// and dialogs, the main form, and the message loop until the form closes.
#pragma once

#include <string_view>

namespace zq {

// True when a display can be opened (the window can be shown).
bool displayAvailable();

// Runs the wizard window. `automatedStart`: "-auto" was given; the exit
// status then says whether the archive was written (0) or not (1); an
// interactive session ends with 0.
int windowMain(std::string_view machineOption, bool automatedStart);

}  // namespace zq
