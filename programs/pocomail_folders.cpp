#include "programs/pocomail_folders.h"

#include "core/ini_file.h"
#include "core/known_folders.h"
#include "core/paths.h"
#include "core/registry_helpers.h"
#include "core/strings.h"
#include "core/text.h"

namespace zq {

std::u16string pocoProgramFolder() {
  for (int version = 10; version >= 1; --version) {
    const std::u16string key =
        u"Software\\Poco Systems Inc\\PocoMail " + utf8ToWide(std::to_string(version));
    const std::u16string path = readUserRegString(key, u"Path", u"");
    if (!path.empty()) return addBackslash(path);
  }
  return {};
}

std::u16string pocoDataFolder(std::u16string_view programFolder) {
  if (programFolder.empty()) return {};
  tinifile ini;
  ini.loadFile(addBackslash(programFolder) + u"pocosystem.ini");
  const std::u16string value = wideLower(ini.readValue(u"Program", u"DataPath", u""));
  const std::u16string appData = appDataFolder();
  const std::u16string path =
      appData.empty() ? value
                      : replaceAll(value, u"%appdata%", addBackslash(appData) + u"PocoMail");
  return addBackslash(path);
}

std::u16string resolvePocoFolder(std::u16string_view base, std::u16string_view value) {
  if (value.size() <= 1) return std::u16string(base);
  if (value[1] == u':' || value[0] == u'\\') return std::u16string(value);
  return addBackslash(base) + std::u16string(value);
}

std::u16string_view pocoSettingSection(const PocoFolderSetting& setting) {
  return setting.key == u"AttachPath" ? u"Mail" : u"Program";
}

}  // namespace zq
