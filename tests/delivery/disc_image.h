// Reading a disc image back with the burning tool itself: the names of its
// root as a Windows computer sees them (the Joliet tree) and its files
// extracted to a folder.
#pragma once

#include <string>
#include <vector>

#include "testing/run_program.h"

namespace zq::testing {

// runProgram does not search PATH.
inline const std::string kXorriso = "/usr/bin/xorriso";

// The names in the image's root from its Joliet tree (Rock Ridge ignored),
// in the tool's order; empty when the image cannot be read.
inline std::vector<std::string> jolietNames(const std::string& image) {
  const ProgramRun run = runProgram(
      {kXorriso, "-no_rc", "-read_fs", "norock", "-indev", "stdio:" + image, "-ls", "/"});
  std::vector<std::string> names;
  size_t at = 0;
  while (at < run.out.size()) {
    size_t end = run.out.find('\n', at);
    if (end == std::string::npos) end = run.out.size();
    const std::string line = run.out.substr(at, end - at);
    if (line.size() >= 2 && line.front() == '\'' && line.back() == '\'') {
      names.push_back(line.substr(1, line.size() - 2));
    }
    at = end + 1;
  }
  return names;
}

// Extracts the image's files (from the Joliet tree) into `folder`.
inline bool extractImage(const std::string& image, const std::string& folder) {
  return runProgram({kXorriso, "-no_rc", "-osirrox", "on", "-read_fs", "norock", "-indev",
                     "stdio:" + image, "-extract", "/", folder})
             .exitCode == 0;
}

// The number of sessions on the image.
inline int sessionCount(const std::string& image) {
  const ProgramRun run = runProgram({kXorriso, "-no_rc", "-indev", "stdio:" + image, "-toc"});
  int n = 0;
  for (size_t at = run.out.find("ISO session"); at != std::string::npos;
       at = run.out.find("ISO session", at + 1)) {
    ++n;
  }
  return n;
}

}  // namespace zq::testing
