#include "programs/incredimail_folders.h"

#include "core/files.h"
#include "core/known_folders.h"
#include "core/paths.h"
#include "core/registry_helpers.h"

namespace zq {
namespace {

constexpr std::u16string_view kKey = u"Software\\IncrediMail";
constexpr std::u16string_view kIdentities = u"Software\\IncrediMail\\Identities";

}  // namespace

std::u16string incrediMailFolder(RegRoot root, bool orLocalDefault) {
  const std::u16string fallback = orLocalDefault ? below(localAppDataFolder(), u"IM") : u"";
  const std::u16string folder =
      addBackslash(root == RegRoot::LocalMachine
                       ? readMachineRegString(kKey, u"ApplicationPath", fallback)
                       : readUserRegString(kKey, u"ApplicationPath", fallback));
  return !folder.empty() && folderExists(folder) ? folder : std::u16string();
}

std::vector<IncrediMailIdentity> incrediMailIdentities(RegRoot root,
                                                       const std::u16string& applicationFolder) {
  Machine& machine = currentMachine();
  RegValue value;
  const std::u16string defaultIdentity =
      machine.readValue(root, kIdentities, u"", value) ? value.text() : std::u16string();
  std::vector<IncrediMailIdentity> identities;
  int counter = 0;
  for (const std::u16string& identity : machine.subkeyNames(root, kIdentities)) {
    std::string tag = "default";
    if (identity != defaultIdentity) tag = "profile" + std::to_string(counter++);
    identities.push_back({applicationFolder + u"Identities\\" + identity, std::move(tag)});
  }
  return identities;
}

}  // namespace zq
