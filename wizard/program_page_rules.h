// What the program page and the selection dialog show, worked out without a
// window: which pane a row of the program list opens, the texts of the rows
// of the file-type list, the address the suggestion opens.
#pragma once

#include <string>
#include <string_view>

#include "collectors/catalogue.h"
#include "selection/file_types.h"

namespace zq {

inline constexpr std::u16string_view kManualRowText = u"Manual file selection (optional)...";
inline constexpr std::u16string_view kManualWarningText =
    u"Manual file selection is optional and available for those who want to add specific files "
    u"to their selection.  Click here to enable manual file selection.";

// The right-hand pane for a row of the program list.
struct ProgramPane {
  bool manualTree = false;     // the manual selection tree
  bool manualWarning = false;  // the link that enables it
  bool fileTypes = false;      // the file-type list
  bool description = false;    // the description label
  std::u16string descriptionText;
  int entry = -1;              // the catalogue row shown; -1 for row 0
  bool fileTypeGroup = false;  // the file-type list holds the entry's types
};

// Row 0 shows the manual tree or, while manual selection is not enabled,
// its link; row k the k-th selected entry: a program's description, or a
// group's file types (with the description emptied and hidden). A row past
// the list shows nothing (entry -1, every part hidden).
ProgramPane paneForRow(const ProgramSelection& selection, int row, bool manualSelectionEnabled);

// A file-type row: name + " (" + patterns + ")".
std::u16string fileTypeRowText(const FileType& type);

// The extension of a pattern list's first pattern: the text before the
// first ";" from its last "." on ("*.qpw;*.wq1" -> ".qpw"); empty when
// there is no ".".
std::u16string firstPatternExtension(std::u16string_view patterns);

// The suggestion page for a typed program name, the name percent-encoded as
// UTF-8 (letters, digits and "-._~" stay as they are), so spaces, "&", "#"
// and "=" reach the page as the user typed them and cannot add parameters.
std::string suggestionAddress(std::u16string_view programName);
std::string percentEncode(std::string_view utf8);

// The dialog's headline in the edition's wording.
std::u16string selectProgramsHeadline(Edition edition);

}  // namespace zq
