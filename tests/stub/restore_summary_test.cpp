// The one-line summaries of the restore window's ready and last pages.
#include "stub/restore_summary.h"

#include <gtest/gtest.h>

namespace zq {
namespace {

ProgramPlan plan(std::u16string text, bool restorable, std::vector<std::u16string> folders,
                 size_t files, size_t refused = 0, std::u16string errortext = {}) {
  ProgramPlan p;
  p.text = std::move(text);
  p.restorable = restorable;
  p.errortext = std::move(errortext);
  p.targets.folders = std::move(folders);
  p.targets.files = files;
  p.targets.refused.assign(refused, "refused");
  return p;
}

TEST(RestoreSummary, PlanNamesTheFirstFolderAndCountsTheRest) {
  const std::vector<ProgramPlan> plans = {
      plan(u"Word", true, {u"C:\\users\\bob\\Desktop"}, 1),
      plan(u"Firefox", true, {u"C:\\a", u"C:\\b", u"D:\\c"}, 26),
      plan(u"Eudora", false, {u"D:\\Mail"}, 2, 1),
      plan(u"Outlook", false, {}, 0, 0, u"Outlook is not installed.\nInstall it first."),
      plan(u"Skype", true, {u"C:\\s"}, 0),
  };
  const std::vector<std::u16string> expected = {
      u"Word\t1 file\tC:\\users\\bob\\Desktop",
      u"Firefox\t26 files\tC:\\a and 2 other folders",
      u"Eudora\t2 files\tD:\\Mail; 1 not restored",
      u"Outlook\t\tOutlook is not installed.",
      u"Skype\t0 files\tC:\\s",
  };
  EXPECT_EQ(planSummary(plans), expected);
}

TEST(RestoreSummary, OutcomeGivesEachProgramItsResultAndFileCount) {
  RunOutcome outcome;
  outcome.programs.resize(3);
  outcome.programs[0].text = u"Word";
  outcome.programs[0].restored = true;
  outcome.programs[0].files = 1;
  outcome.programs[1].text = u"Firefox";
  outcome.programs[1].files = 3;
  outcome.programs[2].text = u"Manually selected files";
  outcome.programs[2].restored = true;
  const std::vector<std::u16string> expected = {
      u"Word\trestored\t1 file",
      u"Firefox\tfailed\t3 files",
      u"Manually selected files\trestored\t0 files",
  };
  EXPECT_EQ(outcomeSummary(outcome), expected);
}

}  // namespace
}  // namespace zq
