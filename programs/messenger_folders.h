// Where Windows Live Messenger keeps each account's message history: the
// "MessageLogPath" of the account's key below
// HKCU Software\Microsoft\MSNMessenger\PerPassportSettings. The account's key
// name is the tag its history is stored under.
#pragma once

#include <string>
#include <vector>

namespace zq {

struct MessengerLogFolder {
  std::u16string account;  // the key name
  std::u16string folder;   // as the value holds it
};

// Every account whose key names a log folder, in the registry's order.
std::vector<MessengerLogFolder> messengerLogFolders();

}  // namespace zq
