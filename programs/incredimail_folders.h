// Where IncrediMail keeps its data: the application folder that
// Software\IncrediMail "ApplicationPath" names (per user or machine-wide),
// with one folder per identity below its "Identities\"; the registry lists the
// identities under Software\IncrediMail\Identities and names the default one
// in that key's default value.
#pragma once

#include <string>
#include <vector>

#include "core/machine.h"

namespace zq {

// The application folder "ApplicationPath" names under `root`, with a
// trailing "\"; when `orLocalDefault` is set, a missing value means Local
// AppData\IM. Empty when there is no such folder on this computer.
std::u16string incrediMailFolder(RegRoot root, bool orLocalDefault);

// One identity: its folder below the application folder and the tag the
// archive keeps its files under.
struct IncrediMailIdentity {
  std::u16string folder;  // <application folder>Identities\<identity>
  std::string tag;        // "default", "profile0", "profile1", ...
};

// The identities listed under `root`, in the registry's order: the default
// one is tagged "default", the others "profile0", "profile1", ... in turn.
std::vector<IncrediMailIdentity> incrediMailIdentities(RegRoot root,
                                                       const std::u16string& applicationFolder);

}  // namespace zq
