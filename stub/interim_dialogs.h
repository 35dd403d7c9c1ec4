// Message boxes and a folder question for the restore window.
#pragma once

#include <string>

namespace zq {

// Makes FLTK message boxes the program's dialogs.
void installInterimDialogs();

// Asks for a folder; true with it in `folder`.
bool chooseFolderInterim(void* owner, std::u16string& folder);

}  // namespace zq
