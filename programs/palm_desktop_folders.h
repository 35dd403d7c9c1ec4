// Where Palm Desktop keeps its users' data: the folder its registry key
// names, and the per-user copy Windows 6.x keeps of it when it lies below
// Program Files.
#pragma once

#include <string>
#include <string_view>

namespace zq {

// The folder Palm Desktop names in the registry ("Path"), as written.
std::u16string palmRegistryFolder();

// The per-user copy Windows 6.x keeps of a folder below Program Files
// (Local AppData\VirtualStore\Program Files\...), or empty when the folder
// is not below Program Files. The caller decides on the Windows version.
std::u16string palmVirtualStoreFolder(std::u16string_view palmFolder);

}  // namespace zq
