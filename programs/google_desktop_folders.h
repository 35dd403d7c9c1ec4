// Where Google Desktop keeps its search index and its gadgets: the folders
// its settings key names.
#pragma once

#include <string>

namespace zq {

// "data_dir" of HKCU software\google\google desktop; empty when not set.
std::u16string googleDesktopIndexFolder();

// "plugin_dir" of the same key; empty when not set.
std::u16string googleDesktopGadgetFolder();

}  // namespace zq
