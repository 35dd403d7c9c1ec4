#include "core/printable_text.h"

#include "core/text.h"

namespace zq {

std::u16string maskControlCharacters(std::u16string_view text) {
  std::u16string safe(text);
  for (char16_t& c : safe) {
    if (isControlCharacter(c)) c = u'?';
  }
  return safe;
}

std::string printableText(std::u16string_view text) {
  return wideToUtf8(maskControlCharacters(text));
}

}  // namespace zq
