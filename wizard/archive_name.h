// The checks on the archive's file name, shared by the window's ready page
// and the unattended run: the name must stay a plain file name inside the
// chosen folder and be one Windows can create.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zq {

// The name as Windows keeps it: trailing dots and spaces removed.
std::u16string trimmedFileName(std::u16string_view name);

// Why the typed archive name cannot be used (empty, a folder part, a
// character Windows refuses, a device name such as CON or LPT1.exe), or
// nothing when it is a plain file name.
std::optional<std::u16string_view> archiveFileNameProblem(std::u16string_view typed);

}  // namespace zq
