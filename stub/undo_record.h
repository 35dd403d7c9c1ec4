// What a restore run keeps so that "stub --undo" can take it back: the
// person's original files before anything replaces them, the files and
// folders the run made, the folders it moved aside and the registry values it
// set. Each step goes into the record's manifest (undo_manifest.h) the moment
// it happens, so a run that is killed half-way leaves a record that is right
// as far as it goes.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "core/machine.h"
#include "stub/path_fingerprints.h"
#include "stub/undo_manifest.h"

namespace zq {

// Moves a file to `to`; where a move cannot (another volume) it is copied,
// under a temporary name beside `to` first, so that `to` is whole or absent,
// and *copied is set: the source is then still there.
bool moveAcrossVolumes(const std::u16string& from, const std::u16string& to, bool& copied);

// Deletes a file of an undo record, read-only or not.
bool deleteRecordFile(const std::u16string& path);

class UndoRecord {
 public:
  // The record's folder is made below `undoFolder` at the first step; an
  // empty `undoFolder` means this computer has no place for one.
  explicit UndoRecord(std::u16string undoFolder);
  UndoRecord(const UndoRecord&) = delete;
  UndoRecord& operator=(const UndoRecord&) = delete;

  // Before the restore replaces the file at `path`: the file is moved into
  // the record (copied when it lies on another volume). True when it is
  // kept, or when there is nothing to keep (no file, or one this run wrote
  // itself); false with the reason when it cannot be kept, and the caller
  // must then leave the file alone.
  bool keep(const std::u16string& path, std::string& why);
  // The replace that followed keep() failed: the original goes back.
  void putBack(const std::u16string& path);
  // The run left a file at `path`, new or in place of a kept one.
  void wrote(const std::u16string& path);
  // Creates `path` and its missing parents, noting each folder made. True
  // when the folder exists afterwards; otherwise `error` says why.
  bool createFolders(std::u16string_view path, std::string* error = nullptr);
  // The run moved `from` aside to `to`.
  void movedAside(const std::u16string& from, const std::u16string& to);
  // Sets a registry value after noting the old one (or that there was
  // none). False with the reason when either cannot be done; the value is
  // then not touched.
  bool writeValue(RegRoot root, std::u16string_view key, const RegValue& value,
                  std::string& why);

  // The record's folder; empty until the first step was noted.
  const std::u16string& folder() const { return folder_; }

 private:
  bool note(const UndoStep& step, std::string& why);
  bool start(std::string& why);

  std::u16string base_;
  std::u16string folder_;
  std::unique_ptr<File> manifest_;  // open from start() on, each step appended
  int keptCount_ = 0;
  PathFingerprints written_;  // lower-cased paths this run wrote
  std::map<std::u16string, std::u16string> kept_;  // lower-cased path -> its kept copy
};

}  // namespace zq
