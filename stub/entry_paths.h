// Where a record may send its file. Names and folders in an archive come from
// outside and are checked before a target path is built from them: a file
// name is one plain name, a relative folder stays below the base it is
// appended to, a source folder is an absolute drive path. And whatever the
// records say, nothing is written into the Windows folder or into the host's
// system folders.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/plain_names.h"

namespace zq {

// The components of a record's relative folder, split at "\" (and "/"),
// empty components dropped ("\taxes" and "C\Data\" are both fine). False
// with the reason when a component is ".", "..", or not a plain name.
bool splitRelativeFolder(std::u16string_view folder, std::vector<std::u16string>& components,
                         std::string* why = nullptr);

// A record's source folder as a target: "X:\..." (or a "\\server\share\..."
// path), every component below the drive or share a plain name. The result
// is the folder with one trailing "\". False with the reason otherwise.
bool checkSourceFolder(std::u16string_view folder, std::u16string& normalized,
                       std::string* why = nullptr);

// True when a target path (a Windows path of the current machine) lies in
// the machine's Windows folder or in the restore program's undo folder, or
// its host path lies in one of the host's
// system folders (/etc, /usr, /bin, /sbin, /lib*, /boot, /dev, /proc, /sys),
// links resolved as far as the path exists. The reason says which.
bool isProtectedTarget(std::u16string_view target, std::string* why = nullptr);

// The same check for many targets in a row, as one pass of a restore makes
// them: the undo and Windows folders and the real host folder of each
// target's folder are looked up once instead of once per file. Keep one only while nothing
// but the pass itself (which adds files and folders) changes those folders.
class TargetGuard {
 public:
  bool isProtected(std::u16string_view target, std::string* why = nullptr);

 private:
  std::filesystem::path realPath(const std::string& hostPath);

  bool windowsLooked_ = false;  // the undo and Windows folders were looked up
  std::u16string undo_;
  std::u16string windows_;
  std::filesystem::path windowsReal_;  // empty when the Windows folder has no host path
  std::unordered_map<std::string, std::filesystem::path> realFolders_;
};

// The host-side rule alone, for an absolute host path.
bool isHostSystemPath(const std::string& hostPath);

}  // namespace zq
