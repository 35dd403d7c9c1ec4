// The undo record of a restore: where it lives on the target computer and
// the lines of its manifest.
//
// Every restore that changes anything leaves one record folder below
// <local application data>\Quillo Transfer Prime\Undo\, named by the time it
// started ("20261213-014501"): "manifest.txt" with one line per step the
// restore took, and "kept\" with the person's original files under numbers.
// "stub --undo" reads the newest record and takes its steps back.
//
// Manifest lines are UTF-8, fields separated by tabs; "%", tab, CR and LF
// inside a field are written as "%25", "%09", "%0D" and "%0A".
//   folder  PATH                   the restore created this folder
//   kept    PATH  N                the original of PATH is kept as kept\N
//   back    PATH                   ... and was put back at once (the
//                                  replace failed): nothing to undo
//   wrote   PATH  SIZE  WRITETIME  the restore left this file at PATH
//   moved   FROM  TO               the restore moved FROM aside to TO
//   value   ROOT  KEY  NAME  OLD  NEW
//                                  the restore set a registry value; OLD is
//                                  "-" when there was none, else TYPE:HEX
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/machine.h"

namespace zq {

enum class UndoStepKind { Folder, Kept, Back, Wrote, Moved, Value };

struct UndoStep {
  UndoStepKind kind = UndoStepKind::Folder;
  std::u16string path;   // the folder, file or FROM; the key of a value
  std::u16string other;  // the kept number, TO, or the value's name
  uint64_t size = 0;       // wrote
  uint64_t writeTime = 0;  // wrote: FILETIME
  RegRoot root = RegRoot::CurrentUser;  // value
  bool hadOld = false;                  // value: there was one before
  RegValue old;                         // value: type and data before
  RegValue now;                         // value: type and data the restore set
};

// The folder that holds the undo records: the local application data folder
// + "\Quillo Transfer Prime\Undo"; empty when this computer has none.
std::u16string undoFolder();

inline constexpr std::u16string_view kManifestName = u"manifest.txt";
inline constexpr std::u16string_view kKeptFolderName = u"kept";

// One manifest line, ending in "\n".
std::string manifestLine(const UndoStep& step);

// False for a line that is not a step (a damaged or unknown line).
bool parseManifestLine(std::string_view line, UndoStep& out);

}  // namespace zq
