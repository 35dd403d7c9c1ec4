#include "stub/undo_record.h"

#include <ctime>
#include <vector>

#include "core/files.h"
#include "core/paths.h"
#include "core/printable_text.h"
#include "core/text.h"

namespace zq {
namespace {

// "20261213-014501": the record folders sort by the time their run began.
std::u16string timeStamp() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
  return utf8ToWide(text);
}

std::u16string manifestOf(const std::u16string& folder) {
  return folder + u"\\" + std::u16string(kManifestName);
}

}  // namespace

bool moveAcrossVolumes(const std::u16string& from, const std::u16string& to, bool& copied) {
  copied = false;
  Machine& machine = currentMachine();
  if (machine.moveFile(from, to)) return true;
  const std::u16string temporary = temporaryNameIn(folderOfPath(to));
  if (!copyFile(from, temporary)) return false;
  if (!machine.moveFile(temporary, to)) {
    machine.deleteFile(temporary);
    return false;
  }
  copied = true;
  return true;
}

bool deleteRecordFile(const std::u16string& path) {
  Machine& machine = currentMachine();
  FileInfo info;
  if (machine.fileInfo(path, info) && (info.attributes & kAttrReadOnly) != 0) {
    machine.setAttributes(path, info.attributes & ~kAttrReadOnly);
  }
  return machine.deleteFile(path);
}

UndoRecord::UndoRecord(std::u16string undoFolder) : base_(std::move(undoFolder)) {}

bool UndoRecord::start(std::string& why) {
  if (!folder_.empty()) return true;
  if (base_.empty()) {
    why = "this computer has no application data folder for the undo record";
    return false;
  }
  Machine& machine = currentMachine();
  if (!forceFolders(base_)) {
    why = "the undo folder " + printableText(base_) + " cannot be created";
    return false;
  }
  const std::u16string stamp = addBackslash(base_) + timeStamp();
  for (int n = 1; n < 100; ++n) {
    std::u16string candidate = stamp;
    if (n > 1) candidate += utf8ToWide((n < 10 ? "-0" : "-") + std::to_string(n));
    FileInfo info;
    if (machine.fileInfo(candidate, info) || !machine.createFolder(candidate)) continue;
    if (!machine.createFolder(candidate + u"\\" + std::u16string(kKeptFolderName))) {
      why = "the undo record " + printableText(candidate) + " cannot be made";
      return false;
    }
    // Kept open for the whole run: a restore notes a line for every file.
    std::string error;
    manifest_ = machine.openFile(manifestOf(candidate), OpenMode::CreateNew, &error);
    if (!manifest_) {
      why = "the undo record " + printableText(manifestOf(candidate)) + " cannot be written" +
            (error.empty() ? "" : " (" + error + ")");
      return false;
    }
    folder_ = candidate;
    return true;
  }
  why = "no new undo record can be made in " + printableText(base_);
  return false;
}

bool UndoRecord::note(const UndoStep& step, std::string& why) {
  if (!start(why)) return false;
  // One write per line: a run that is killed leaves whole lines behind.
  const std::string line = manifestLine(step);
  if (!manifest_->write(line.data(), line.size())) {
    why = "the undo record " + printableText(manifestOf(folder_)) +
          " cannot be written (is the disk full?)";
    return false;
  }
  return true;
}

bool UndoRecord::keep(const std::u16string& path, std::string& why) {
  const std::u16string key = comparablePath(path);
  FileInfo info;
  if (written_.contains(key) || !currentMachine().fileInfo(path, info)) return true;
  if (!start(why)) return false;
  const std::u16string number = utf8ToWide(std::to_string(++keptCount_));
  const std::u16string copy =
      folder_ + u"\\" + std::u16string(kKeptFolderName) + u"\\" + number;
  // Noted first: should the run be killed during the move, undo still finds
  // the original.
  UndoStep step;
  step.kind = UndoStepKind::Kept;
  step.path = path;
  step.other = number;
  if (!note(step, why)) return false;
  bool copied = false;
  if (!moveAcrossVolumes(path, copy, copied)) {
    why = "the existing file cannot be kept in the undo folder " + printableText(folder_);
    return false;
  }
  kept_[key] = copy;
  return true;
}

void UndoRecord::putBack(const std::u16string& path) {
  const auto it = kept_.find(comparablePath(path));
  if (it == kept_.end()) return;
  Machine& machine = currentMachine();
  FileInfo info;
  bool copied = false;
  // A copy was kept and the original never left; otherwise it comes back.
  const bool back = machine.fileInfo(path, info) ? deleteRecordFile(it->second)
                                                 : moveAcrossVolumes(it->second, path, copied);
  if (copied) deleteRecordFile(it->second);
  if (!back) return;  // the record still says where the original is
  kept_.erase(it);
  UndoStep step;
  step.kind = UndoStepKind::Back;
  step.path = path;
  std::string why;
  note(step, why);
}

void UndoRecord::wrote(const std::u16string& path) {
  FileInfo info;
  if (!currentMachine().fileInfo(path, info)) return;
  written_.insert(comparablePath(path));
  UndoStep step;
  step.kind = UndoStepKind::Wrote;
  step.path = path;
  step.size = info.size;
  step.writeTime = info.writeTime;
  std::string why;
  note(step, why);
}

bool UndoRecord::createFolders(std::u16string_view path, std::string* error) {
  std::vector<std::u16string> missing;
  for (std::u16string folder = removeBackslash(path); !folder.empty() && !folderExists(folder);
       folder = removeBackslash(folderOfPath(folder))) {
    missing.push_back(folder);
  }
  Machine& machine = currentMachine();
  for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
    // A path this walk cannot take apart (a share's root) is left to the
    // general helper, unnoted.
    if (!machine.createFolder(*it)) return forceFolders(path, error);
    UndoStep step;
    step.kind = UndoStepKind::Folder;
    step.path = *it;
    std::string why;
    note(step, why);
  }
  return folderExists(path) || forceFolders(path, error);
}

void UndoRecord::movedAside(const std::u16string& from, const std::u16string& to) {
  UndoStep step;
  step.kind = UndoStepKind::Moved;
  step.path = from;
  step.other = to;
  std::string why;
  note(step, why);
}

bool UndoRecord::writeValue(RegRoot root, std::u16string_view key, const RegValue& value,
                            std::string& why) {
  Machine& machine = currentMachine();
  UndoStep step;
  step.kind = UndoStepKind::Value;
  step.root = root;
  step.path = key;
  step.other = value.name;
  step.hadOld = machine.readValue(root, key, value.name, step.old);
  step.now = value;
  if (!note(step, why)) return false;
  std::string error;
  if (machine.writeValue(root, key, value, &error)) return true;
  why = "the registry value cannot be written" + (error.empty() ? "" : " (" + error + ")");
  return false;
}

}  // namespace zq
