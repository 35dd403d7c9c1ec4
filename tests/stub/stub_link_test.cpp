// The restore program is copied to the front of every archive and must start
// on a computer with nothing installed: besides the C library (libc, libm,
// the dynamic loader, perhaps libpthread and libdl) it needs no shared
// library, the window toolkit and the X client libraries included.
#include <gtest/gtest.h>

#include <sstream>

#include "testing/run_program.h"

namespace zq {
namespace {

TEST(StubProgramLink, NeedsOnlyTheCLibrary) {
  const ProgramRun ldd = runProgram({"/usr/bin/ldd", std::string(ZQ_PROGRAM_DIR) + "/stub"});
  ASSERT_EQ(ldd.exitCode, 0) << ldd.out << ldd.err;
  if (ldd.out.find("libasan") != std::string::npos) {
    GTEST_SKIP() << "the sanitizer build links the window libraries dynamically";
  }
  const char* allowed[] = {"linux-vdso.so", "libc.so", "libm.so", "ld-linux", "libpthread.so",
                           "libdl.so"};
  std::istringstream lines(ldd.out);
  std::string line;
  while (std::getline(lines, line)) {
    bool ok = false;
    for (const char* name : allowed) ok = ok || line.find(name) != std::string::npos;
    EXPECT_TRUE(ok) << "the restore program needs " << line;
  }
}

}  // namespace
}  // namespace zq
