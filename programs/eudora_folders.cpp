#include "programs/eudora_folders.h"

#include "core/files.h"
#include "core/ini_file.h"
#include "core/known_folders.h"
#include "core/paths.h"
#include "core/registry_helpers.h"
#include "core/strings.h"

namespace zq {

std::u16string eudoraDataFolder() {
  const auto holdsIni = [](const std::u16string& folder) {
    return !folder.empty() && fileExists(folder + u"eudora.ini");
  };
  const std::u16string appPath = addBackslash(readMachineRegString(
      u"Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\Eudora.exe", u"path", u""));
  if (holdsIni(appPath)) return appPath;
  if (!appPath.empty()) {
    tinifile ini;
    ini.loadFile(appPath + u"deudora.ini");
    const std::u16string dataFolder = addBackslash(ini.readValue(u"Settings", u"DataFolder", u""));
    if (holdsIni(dataFolder)) return dataFolder;
  }
  const std::u16string userLine = addBackslash(argumentAt(
      readUserRegString(u"Software\\Qualcomm\\Eudora\\CommandLine", u"current", u""), 2));
  if (holdsIni(userLine)) return userLine;
  const std::u16string classesLine = addBackslash(argumentAt(
      readClassesRegString(u"Software\\Qualcomm\\Eudora\\CommandLine\\current", u"", u""), 2));
  if (holdsIni(classesLine)) return classesLine;
  const std::u16string appData = appDataFolder();
  return below(appData, u"qualcomm\\eudora\\");
}

std::u16string eudoraAttachmentFolder(std::u16string_view dataFolder) {
  tinifile ini;
  ini.loadFile(addBackslash(dataFolder) + u"eudora.ini");
  return ini.readValue(u"Settings", u"AutoReceiveAttachmentsDirectory",
                       addBackslash(dataFolder) + u"attach");
}

bool isThunderbirdBasedEudora() {
  return !readMachineRegString(u"Software\\Mozilla\\Eudora", u"CurrentVersion", u"").empty();
}

}  // namespace zq
