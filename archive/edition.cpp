#include "archive/edition.h"

#include "core/strings.h"

namespace zq {

std::u16string editionWording(std::u16string_view backupText, Edition edition) {
  if (edition == Edition::Backup) return std::u16string(backupText);
  return replaceAll(backupText, u"Backing up", u"Archiving");
}

}  // namespace zq
