#include "core/host_system_trees.h"

#include <algorithm>
#include <string>

#include "core/text.h"

namespace zq {
namespace {

// Only through a drive that really leads to the host folder (a prefix whose
// Z: is not the host root names no system tree).
bool infoOfHostFolder(Machine& machine, const std::string& hostPath, FileInfo& info) {
  const std::u16string path = machine.windowsPath(hostPath);
  return !path.empty() && machine.hostPath(path) == hostPath && machine.fileInfo(path, info) &&
         info.isFolder;
}

}  // namespace

HostSystemTrees::HostSystemTrees(Kind kind) {
  Machine& machine = currentMachine();
  FileInfo root;
  if (!infoOfHostFolder(machine, "/", root)) return;
  // /proc and /sys are file systems of their own: any folder on them is
  // theirs, /dev/fd (a link into /proc) included. A tree that shares the
  // root's file system is known by its own identity only.
  for (const char* path : {"/proc", "/sys"}) {
    FileInfo info;
    if (!infoOfHostFolder(machine, path, info)) continue;
    if (info.id.volume != root.id.volume) volumes_.push_back(info.id.volume);
    folders_.push_back(info.id);
  }
  std::vector<std::string> trees = {"/dev"};
  if (kind == Kind::System) {
    for (const char* path : {"/run", "/usr", "/etc", "/var", "/boot", "/opt", "/bin", "/sbin",
                             "/tmp", "/snap"}) {
      trees.emplace_back(path);
    }
    std::vector<FolderEntry> top;
    machine.listFolder(machine.windowsPath("/"), top);
    for (const FolderEntry& entry : top) {
      const std::u16string& name = entry.name;
      if (entry.info.isFolder && name.starts_with(u"lib")) trees.push_back("/" + wideToUtf8(name));
    }
  }
  for (const std::string& path : trees) {
    FileInfo info;
    if (infoOfHostFolder(machine, path, info)) folders_.push_back(info.id);
  }
}

bool HostSystemTrees::contains(const FileInfo& folder) const {
  if (folder.id == FileId{}) return false;
  return std::find(volumes_.begin(), volumes_.end(), folder.id.volume) != volumes_.end() ||
         std::find(folders_.begin(), folders_.end(), folder.id) != folders_.end();
}

}  // namespace zq
