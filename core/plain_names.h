// The one rule for a name a Windows computer can hold: the backup notes
// names that break it, the restore refuses them.
#pragma once

#include <string>
#include <string_view>

namespace zq {

// True for one plain name a file or folder can have: not empty, not "." or
// "..", no "\", "/", ":", wildcard or quoting characters, no control
// characters (C0, DEL or C1), no trailing dot or space, not a device name
// ("CON", "NUL", "COM1", "LPT3.txt", ...). Otherwise false with the reason
// in *why.
bool isPlainName(std::u16string_view name, std::string* why = nullptr);

}  // namespace zq
