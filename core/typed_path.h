// Folders a person types may be written either way: as a Windows path
// ("D:\Backups", "Z:\media\usb") or as a host path ("/media/usb/backups").
// The programs work with Windows paths, so a host path is turned into its
// Windows name (through the drive that holds it, else Z:) where it enters.
#pragma once

#include <string>
#include <string_view>

#include "core/machine.h"

namespace zq {

// The Windows form of a typed folder: a host path (one that begins with "/")
// becomes the machine's Windows name for it; anything else is returned as
// typed. A host path the machine has no name for is returned as typed, so
// the use that follows fails with the text the person wrote.
std::u16string typedPathToWindows(std::u16string_view typed, Machine& machine);

}  // namespace zq
