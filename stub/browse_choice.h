// What the destination page's Browse puts into the folder field: the folder
// the picker returned, or, when that folder is a network place (a shortcut
// folder below the user's NetHood folder), the network path its
// "target.lnk" points to.
#pragma once

#include <string>
#include <string_view>

namespace zq {

std::u16string destinationFromPicked(std::u16string_view picked);

}  // namespace zq
