#include "programs/messenger_folders.h"

#include "core/machine.h"
#include "core/registry_helpers.h"

namespace zq {
namespace {

constexpr std::u16string_view kPassportSettings =
    u"Software\\Microsoft\\MSNMessenger\\PerPassportSettings";

}  // namespace

std::vector<MessengerLogFolder> messengerLogFolders() {
  std::vector<MessengerLogFolder> folders;
  for (const std::u16string& account :
       currentMachine().subkeyNames(RegRoot::CurrentUser, kPassportSettings)) {
    std::u16string logs = readUserRegString(std::u16string(kPassportSettings) + u"\\" + account,
                                            u"MessageLogPath", u"");
    if (!logs.empty()) folders.push_back({account, std::move(logs)});
  }
  return folders;
}

}  // namespace zq
