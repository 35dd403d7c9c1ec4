// Text from outside the program (an archive's names, a file's contents) made
// safe to print: control characters could steer the terminal that shows them
// (escape sequences), so each becomes "?".
#pragma once

#include <string>
#include <string_view>

namespace zq {

// C0 (below U+0020), DEL (U+007F) and C1 (U+0080 to U+009F).
constexpr bool isControlCharacter(char16_t c) {
  return c < 0x20 || c == 0x7F || (c >= 0x80 && c < 0xA0);
}

// The text with every control character replaced by "?".
std::u16string maskControlCharacters(std::u16string_view text);

// The same as UTF-8, ready to print.
std::string printableText(std::u16string_view text);

}  // namespace zq
