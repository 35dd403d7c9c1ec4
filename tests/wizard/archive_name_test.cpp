// The archive file name: what is refused, with which text, and what Windows
// would make of trailing dots and spaces.
#include "wizard/archive_name.h"

#include <gtest/gtest.h>

#include "core/text.h"

namespace zq {
namespace {

constexpr std::u16string_view kEmpty = u"Please enter a file name for the archive.";
constexpr std::u16string_view kFolder =
    u"The file name must not name a folder: leave out \\, / and \"..\".";
constexpr std::u16string_view kCharacter =
    u"The file name must not contain any of these characters: : * ? \" < > |";
constexpr std::u16string_view kDevice =
    u"This file name is reserved by Windows for a device (CON, PRN, AUX, NUL, COM1 to COM9, "
    u"LPT1 to LPT9). Please choose another file name.";

TEST(ArchiveFileName, RefusesWhatIsNotAPlainFileName) {
  struct Case {
    std::u16string typed;
    std::u16string_view problem;  // empty: accepted
  };
  const Case cases[] = {
      {u"Backup", u""},
      {u"Backup.exe", u""},
      {u"My Backup 2.EXE", u""},
      {u"Backup..exe", u""},
      {u"CONTACTS", u""},
      {u"COM10", u""},
      {u"LPT0.exe", u""},
      {u"Backup. . ", u""},
      {u"", kEmpty},
      {u"   ", kEmpty},
      {u".exe", kEmpty},
      {u". .", kEmpty},
      {u"..", kFolder},
      {u"..\\Escaped.exe", kFolder},
      {u"C:\\windows\\evil.exe", kFolder},
      {u"sub/Backup", kFolder},
      {u"C:Backup", kCharacter},
      {u"Back*up", kCharacter},
      {u"What?", kCharacter},
      {u"a|b", kCharacter},
      {u"tab\there", kCharacter},
      {u"CON", kDevice},
      {u"con.exe", kDevice},
      {u"NUL.exe", kDevice},
      {u"Aux.tar.exe", kDevice},
      {u"PRN ", kDevice},
      {u"COM1", kDevice},
      {u"lpt9.exe", kDevice},
  };
  for (const Case& c : cases) {
    const auto problem = archiveFileNameProblem(c.typed);
    EXPECT_EQ(problem.value_or(u""), c.problem) << wideToUtf8(c.typed);
  }
}

TEST(ArchiveFileName, TrimsTrailingDotsAndSpacesAsWindowsDoes) {
  EXPECT_EQ(trimmedFileName(u"Backup.exe. . "), u"Backup.exe");
  EXPECT_EQ(trimmedFileName(u" Backup"), u" Backup");
  EXPECT_EQ(trimmedFileName(u"..."), u"");
}

}  // namespace
}  // namespace zq
