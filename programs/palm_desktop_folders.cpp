#include "programs/palm_desktop_folders.h"

#include "core/known_folders.h"
#include "core/paths.h"
#include "core/registry_helpers.h"
#include "core/strings.h"
#include "core/text.h"

namespace zq {

std::u16string palmRegistryFolder() {
  return readUserRegString(u"Software\\U.S. Robotics\\Pilot Desktop\\Core", u"Path", u"");
}

std::u16string palmVirtualStoreFolder(std::u16string_view palmFolder) {
  const int64_t at = widePos(u"\\program files\\", wideLower(palmFolder));
  const std::u16string local = localAppDataFolder();
  if (at == 0 || local.empty()) return {};
  return addBackslash(local) + u"VirtualStore\\" + wideFrom(palmFolder, at + 1);
}

}  // namespace zq
