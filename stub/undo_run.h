// "stub --undo": takes the newest restore of this computer back, from its
// undo record (undo_manifest.h), in the reverse order of its steps:
//   - a file the restore wrote goes: its kept original comes back in its
//     place, or, where there was none, the file is deleted;
//   - a folder the restore moved aside comes back once the folder that took
//     its place is empty again;
//   - a folder the restore made is removed when it is empty;
//   - a registry value gets its old value back, or is deleted when there
//     was none.
// Nothing is touched that is not as the restore left it: a file changed or
// made since (another size or time), a value set since, a folder that holds
// other files stay as they are and are named in the outcome. Such steps stay
// in the record, so a later --undo can try them again; a record whose steps
// were all taken back is removed.
#pragma once

#include <string>
#include <vector>

namespace zq {

struct UndoOutcome {
  bool found = false;     // there was a record to undo
  std::u16string record;  // its folder
  size_t restored = 0;    // originals put back (files, folders moved aside, values)
  size_t removed = 0;     // files and values the restore had made, removed
  std::vector<std::string> left;  // one line per step that could not be taken back
};

UndoOutcome undoLastRestore();

}  // namespace zq
