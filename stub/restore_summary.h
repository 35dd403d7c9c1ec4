// Short lines for the restore window: on the ready page where each ticked
// program's files will go, on the last page how each program's restore
// ended. One line per program, its columns separated by tabs.
#pragma once

#include <string>
#include <vector>

#include "stub/restore_run.h"

namespace zq {

// "Outlook<tab>3 files<tab>C:\...\Outlook" (a second folder and more are
// counted, not listed), or "Outlook<tab><tab>" and the reason it cannot be
// restored.
std::vector<std::u16string> planSummary(const std::vector<ProgramPlan>& plans);

// "Outlook<tab>restored<tab>3 files" or "Firefox<tab>failed<tab>0 files",
// each followed by one "    not restored: ..." line per file that failed or
// was refused.
std::vector<std::u16string> outcomeSummary(const RunOutcome& outcome);

}  // namespace zq
