#include "core/plain_names.h"

#include "core/printable_text.h"
#include "core/text.h"

namespace zq {
namespace {

void setWhy(std::string* why, std::string text) {
  if (why != nullptr) *why = std::move(text);
}

std::string quoted(std::u16string_view text) { return "\"" + printableText(text) + "\""; }

bool isForbiddenChar(char16_t c) {
  if (isControlCharacter(c)) return true;
  switch (c) {
    case u'\\':
    case u'/':
    case u':':
    case u'*':
    case u'?':
    case u'"':
    case u'<':
    case u'>':
    case u'|':
      return true;
    default:
      return false;
  }
}

// The names Windows keeps for devices, with or without an extension.
bool isReservedDeviceName(std::u16string_view name) {
  std::u16string stem = wideUpper(name.substr(0, name.find(u'.')));
  while (!stem.empty() && stem.back() == u' ') stem.pop_back();
  if (stem == u"CON" || stem == u"PRN" || stem == u"AUX" || stem == u"NUL" || stem == u"CONIN$" ||
      stem == u"CONOUT$") {
    return true;
  }
  return stem.size() == 4 && (stem.starts_with(u"COM") || stem.starts_with(u"LPT")) &&
         stem[3] >= u'0' && stem[3] <= u'9';
}

}  // namespace

bool isPlainName(std::u16string_view name, std::string* why) {
  if (name.empty()) {
    setWhy(why, "the name is empty");
    return false;
  }
  if (name == u"." || name == u"..") {
    setWhy(why, "the name " + quoted(name) + " names a folder, not an entry");
    return false;
  }
  for (char16_t c : name) {
    if (isForbiddenChar(c)) {
      setWhy(why, "the name " + quoted(name) + " holds a character no name may hold");
      return false;
    }
  }
  if (name.back() == u'.' || name.back() == u' ') {
    setWhy(why, "the name " + quoted(name) + " ends in a dot or a space");
    return false;
  }
  if (isReservedDeviceName(name)) {
    setWhy(why, "the name " + quoted(name) + " is a device name");
    return false;
  }
  return true;
}

}  // namespace zq
