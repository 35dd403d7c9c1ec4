#include "stub/undo_run.h"

#include <algorithm>
#include <map>
#include <optional>
#include <set>

#include "core/files.h"
#include "core/machine.h"
#include "core/paths.h"
#include "core/printable_text.h"
#include "core/text.h"
#include "stub/undo_manifest.h"
#include "stub/undo_record.h"

namespace zq {
namespace {

// The newest record folder below `base` that holds a manifest; empty when
// there is none.
std::u16string newestRecord(const std::u16string& base) {
  Machine& machine = currentMachine();
  std::vector<FolderEntry> listed;
  if (base.empty() || !machine.listFolder(base, listed)) return {};
  std::vector<std::u16string> names;
  for (const FolderEntry& entry : listed) {
    if (entry.info.isFolder) names.push_back(entry.name);
  }
  std::sort(names.rbegin(), names.rend());
  for (const std::u16string& name : names) {
    const std::u16string folder = addBackslash(base) + name;
    if (fileExists(folder + u"\\" + std::u16string(kManifestName))) return folder;
  }
  return {};
}

bool readWhole(const std::u16string& path, std::string& text) {
  std::unique_ptr<File> in = currentMachine().openFile(path, OpenMode::Read);
  if (!in) return false;
  char buffer[65536];
  for (size_t n; (n = in->read(buffer, sizeof buffer)) > 0;) text.append(buffer, n);
  return true;
}

bool sameValue(const RegValue& a, const RegValue& b) {
  return a.type == b.type && a.data == b.data;
}

// What the record says about one file: its kept original and what the
// restore left there last.
struct FileSteps {
  std::optional<std::u16string> kept;  // number in kept\, until put back
  std::optional<UndoStep> wrote;
  std::vector<size_t> lines;           // the manifest lines about it
};

class Undoer {
 public:
  Undoer(std::u16string record, UndoOutcome& outcome)
      : record_(std::move(record)), outcome_(outcome) {}

  // Takes the steps back; the lines of those that could not be stay in
  // `remaining`.
  void run(const std::vector<std::string>& lines, std::vector<std::string>& remaining) {
    std::vector<std::optional<UndoStep>> steps;
    for (size_t i = 0; i < lines.size(); ++i) {
      UndoStep step;
      if (lines[i].empty()) {
        steps.emplace_back();
        continue;
      }
      if (!parseManifestLine(lines[i], step)) {
        outcome_.left.push_back("line " + std::to_string(i + 1) + " of the manifest cannot be read");
        keep_.push_back(i);
        steps.emplace_back();
        continue;
      }
      steps.push_back(step);
      if (isFileStep(step.kind)) collect(i, step);
    }
    for (size_t i = steps.size(); i-- > 0;) {
      if (!steps[i]) continue;
      const UndoStep& step = *steps[i];
      switch (step.kind) {
        case UndoStepKind::Kept:
        case UndoStepKind::Back:
        case UndoStepKind::Wrote:
          undoFile(step.path);
          break;
        case UndoStepKind::Folder:
          // Only an empty folder goes; one that holds anything stays.
          if (folderExists(step.path)) currentMachine().removeFolder(step.path);
          break;
        case UndoStepKind::Moved:
          if (!undoMove(step)) keep_.push_back(i);
          break;
        case UndoStepKind::Value:
          if (!undoValue(step)) keep_.push_back(i);
          break;
      }
    }
    std::sort(keep_.begin(), keep_.end());
    for (size_t i : keep_) remaining.push_back(lines[i]);
  }

 private:
  static bool isFileStep(UndoStepKind kind) {
    return kind == UndoStepKind::Kept || kind == UndoStepKind::Back ||
           kind == UndoStepKind::Wrote;
  }

  void collect(size_t line, const UndoStep& step) {
    FileSteps& file = files_[comparablePath(step.path)];
    file.lines.push_back(line);
    if (step.kind == UndoStepKind::Kept && !file.kept) file.kept = step.other;
    if (step.kind == UndoStepKind::Back) file.kept.reset();
    if (step.kind == UndoStepKind::Wrote) file.wrote = step;
  }

  std::u16string keptPath(const std::u16string& number) const {
    return record_ + u"\\" + std::u16string(kKeptFolderName) + u"\\" + number;
  }

  void left(const std::u16string& path, const std::string& why) {
    outcome_.left.push_back(printableText(path) + ": " + why);
  }

  void undoFile(const std::u16string& path) {
    const auto it = files_.find(comparablePath(path));
    if (it == files_.end() || done_.count(it->first) != 0) return;
    done_.insert(it->first);
    if (!undoFileSteps(path, it->second)) {
      keep_.insert(keep_.end(), it->second.lines.begin(), it->second.lines.end());
    }
  }

  bool undoFileSteps(const std::u16string& path, const FileSteps& file) {
    Machine& machine = currentMachine();
    FileInfo now;
    const bool exists = machine.fileInfo(path, now);
    // Only what the restore left there may be replaced or deleted.
    const bool asRestored = exists && file.wrote && !now.isFolder &&
                            now.size == file.wrote->size &&
                            now.writeTime == file.wrote->writeTime;
    // A restored file may carry the read-only attribute of its record; it
    // goes all the same, and keeps it should it have to stay.
    const bool readOnly = asRestored && (now.attributes & kAttrReadOnly) != 0;
    const auto mayGo = [&] {
      if (readOnly) machine.setAttributes(path, now.attributes & ~kAttrReadOnly);
    };
    const auto stays = [&] {
      if (readOnly) machine.setAttributes(path, now.attributes);
    };
    if (file.kept) {
      const std::u16string copy = keptPath(*file.kept);
      if (!fileExists(copy)) {
        // Killed before the original moved: it never left its place.
        if (!file.wrote) return true;
        left(path, "its original is missing from the undo record");
        return false;
      }
      if (exists && !asRestored) {
        left(path, "changed since the restore; left as it is, its original is kept as " +
                       printableText(copy));
        return false;
      }
      bool copied = false;
      mayGo();
      if (!moveAcrossVolumes(copy, path, copied)) {
        stays();
        left(path, "its original cannot be put back from " + printableText(copy));
        return false;
      }
      if (copied) deleteRecordFile(copy);
      ++outcome_.restored;
      return true;
    }
    if (!file.wrote || !exists) return true;  // nothing the restore made is there
    if (!asRestored) {
      left(path, "changed since the restore; left as it is");
      return false;
    }
    std::string error;
    mayGo();
    if (!machine.deleteFile(path, &error)) {
      stays();
      left(path, "cannot be deleted" + (error.empty() ? "" : " (" + error + ")"));
      return false;
    }
    ++outcome_.removed;
    return true;
  }

  bool undoMove(const UndoStep& step) {
    Machine& machine = currentMachine();
    FileInfo info;
    if (!machine.fileInfo(step.other, info)) {
      left(step.other, "the original moved aside by the restore is no longer there");
      return false;
    }
    if (machine.fileInfo(step.path, info)) {
      if (!info.isFolder || !machine.removeFolder(step.path)) {
        left(step.path, "holds files the restore did not leave there; the original stays at " +
                            printableText(step.other));
        return false;
      }
    }
    if (!machine.moveFile(step.other, step.path)) {
      left(step.other, "cannot be moved back to " + printableText(step.path));
      return false;
    }
    ++outcome_.restored;
    return true;
  }

  bool undoValue(const UndoStep& step) {
    Machine& machine = currentMachine();
    const std::u16string shown = step.path + u"\\" + step.other;
    RegValue now;
    if (!machine.readValue(step.root, step.path, step.other, now) || !sameValue(now, step.now)) {
      left(shown, "registry value changed since the restore; left as it is");
      return false;
    }
    if (!step.hadOld) {
      if (!machine.deleteValue(step.root, step.path, step.other)) {
        left(shown, "registry value cannot be deleted");
        return false;
      }
      ++outcome_.removed;
      return true;
    }
    RegValue old = step.old;
    old.name = step.other;
    if (!machine.writeValue(step.root, step.path, old)) {
      left(shown, "registry value cannot be set back");
      return false;
    }
    ++outcome_.restored;
    return true;
  }

  std::u16string record_;
  UndoOutcome& outcome_;
  std::map<std::u16string, FileSteps> files_;
  std::set<std::u16string> done_;
  std::vector<size_t> keep_;  // lines that stay in the record
};

std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

// The record after an undo: removed when every step was taken back, else
// its manifest keeps only the steps that were not.
void finish(const std::u16string& record, const std::vector<std::string>& remaining,
            UndoOutcome& outcome) {
  Machine& machine = currentMachine();
  const std::u16string manifest = record + u"\\" + std::u16string(kManifestName);
  if (remaining.empty()) {
    const std::u16string kept = record + u"\\" + std::u16string(kKeptFolderName);
    if (folderExists(kept) && !machine.removeFolder(kept)) {
      outcome.left.push_back(printableText(kept) + ": the undo record still holds files");
      return;
    }
    machine.deleteFile(manifest);
    machine.removeFolder(record);
    return;
  }
  std::string text;
  for (const std::string& line : remaining) text += line + "\n";
  const std::u16string fresh = manifest + u".new";
  std::unique_ptr<File> out = machine.openFile(fresh, OpenMode::Write);
  const bool written = out && out->write(text.data(), text.size());
  if (out && out->close() && written) machine.moveFile(fresh, manifest);
}

}  // namespace

UndoOutcome undoLastRestore() {
  UndoOutcome outcome;
  const std::u16string record = newestRecord(undoFolder());
  if (record.empty()) return outcome;
  outcome.found = true;
  outcome.record = record;
  std::string text;
  if (!readWhole(record + u"\\" + std::u16string(kManifestName), text)) {
    outcome.left.push_back(printableText(record) + ": the manifest cannot be read");
    return outcome;
  }
  std::vector<std::string> remaining;
  Undoer(record, outcome).run(linesOf(text), remaining);
  finish(record, remaining, outcome);
  return outcome;
}

}  // namespace zq
