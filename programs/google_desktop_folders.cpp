#include "programs/google_desktop_folders.h"

#include "core/registry_helpers.h"

namespace zq {
namespace {

constexpr std::u16string_view kSettingsKey = u"software\\google\\google desktop";

}  // namespace

std::u16string googleDesktopIndexFolder() {
  return readUserRegString(kSettingsKey, u"data_dir", u"");
}

std::u16string googleDesktopGadgetFolder() {
  return readUserRegString(kSettingsKey, u"plugin_dir", u"");
}

}  // namespace zq
