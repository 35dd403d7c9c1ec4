// Where Eudora keeps its data: classic Eudora's data folder and attachment
// folder, or, for the newer Eudora built on the Thunderbird mail program,
// Thunderbird's places.
#pragma once

#include <string>
#include <string_view>

namespace zq {

// The data folder of classic Eudora, with a trailing "\": the first of the
// places Eudora itself records that holds an eudora.ini (its App Paths entry,
// the DataFolder of deudora.ini there, the second argument of its recorded
// command line, then of the classes' copy of it), else
// "AppData\qualcomm\eudora\" (which may hold none).
std::u16string eudoraDataFolder();

// The attachment folder an eudora.ini names ([Settings]
// AutoReceiveAttachmentsDirectory), else the data folder's "attach".
std::u16string eudoraAttachmentFolder(std::u16string_view dataFolder);

// HKLM "Software\Mozilla\Eudora" "CurrentVersion": the newer Eudora, built
// on the Thunderbird mail program, keeps its data the way Thunderbird does.
bool isThunderbirdBasedEudora();

}  // namespace zq
