// Location tags: where a manually selected or searched file lay on the
// source computer, so that the restore program puts it into the matching
// folder of the target computer. The archive stores each such file under one
// of these tags, so the tags, their special folders and their sub-folders
// below a chosen destination are shared by both programs:
//
//   "normal"        none of the folders below: the file's full folder is kept
//   "programfiles"  the Program Files folder
//   "desktop"       the user's Desktop
//   "appdata"       the user's (roaming) application data folder
//   "localappdata"  the user's local application data folder
//   "documents"     the user's My Documents folder
//   "userdir"       the user's profile folder
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "core/known_folders.h"

namespace zq {

struct LocationTag {
  std::string_view tag;
  std::u16string_view chosenSubFolder;  // below a chosen destination; empty for "normal"
  std::u16string (*specialFolder)();    // on this computer; null for "normal"
};

inline constexpr std::string_view kNormalLocationTag = "normal";

// The special-folder tags in the order a file's folder is tried when it is
// stored (the first folder that holds the file wins).
inline constexpr std::array<LocationTag, 6> kSpecialLocationTags = {{
    {"programfiles", u"Program Files", programFilesFolder},
    {"desktop", u"Desktop", desktopFolder},
    {"appdata", u"AppData", appDataFolder},
    {"localappdata", u"LocalAppData", localAppDataFolder},
    {"documents", u"Documents", documentsFolder},
    {"userdir", u"UserDir", profileFolder},
}};

}  // namespace zq
