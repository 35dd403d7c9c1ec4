#include "core/typed_path.h"

#include "core/text.h"

namespace zq {

std::u16string typedPathToWindows(std::u16string_view typed, Machine& machine) {
  if (typed.empty() || typed.front() != u'/') return std::u16string(typed);
  std::u16string windows = machine.windowsPath(wideToUtf8(typed));
  return windows.empty() ? std::u16string(typed) : windows;
}

}  // namespace zq
