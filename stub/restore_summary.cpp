#include "stub/restore_summary.h"

#include "core/text.h"

namespace zq {
namespace {

std::u16string fileCount(size_t files) {
  return utf8ToWide(std::to_string(files)) + (files == 1 ? u" file" : u" files");
}

// The first line of a text of several.
std::u16string firstLine(const std::u16string& text) { return text.substr(0, text.find(u'\n')); }

}  // namespace

std::vector<std::u16string> planSummary(const std::vector<ProgramPlan>& plans) {
  std::vector<std::u16string> lines;
  for (const ProgramPlan& plan : plans) {
    const PlannedTargets& targets = plan.targets;
    std::u16string line = plan.text + u"\t";
    if (!plan.restorable && targets.files == 0 && targets.refused.empty()) {
      line += u"\t" + firstLine(plan.errortext);
      lines.push_back(line);
      continue;
    }
    line += fileCount(targets.files) + u"\t";
    if (!targets.folders.empty()) line += targets.folders.front();
    if (targets.folders.size() > 1) {
      const size_t more = targets.folders.size() - 1;
      line += u" and " + utf8ToWide(std::to_string(more)) +
              (more == 1 ? u" other folder" : u" other folders");
    }
    if (!targets.refused.empty()) {
      line += u"; " + utf8ToWide(std::to_string(targets.refused.size())) + u" not restored";
    }
    lines.push_back(line);
  }
  return lines;
}

std::vector<std::u16string> outcomeSummary(const RunOutcome& outcome) {
  std::vector<std::u16string> lines;
  for (const ProgramOutcome& program : outcome.programs) {
    lines.push_back(program.text + (program.restored ? u"\trestored\t" : u"\tfailed\t") +
                    fileCount(program.files));
    // Every file that did not come back, by name and reason.
    for (const std::string& problem : program.problems) {
      lines.push_back(u"    not restored: " + utf8ToWide(problem));
    }
  }
  return lines;
}

}  // namespace zq
