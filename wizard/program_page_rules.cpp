#include "wizard/program_page_rules.h"

#include "core/text.h"

namespace zq {

ProgramPane paneForRow(const ProgramSelection& selection, int row, bool manualSelectionEnabled) {
  ProgramPane pane;
  if (row == 0) {
    pane.manualTree = manualSelectionEnabled;
    pane.manualWarning = !manualSelectionEnabled;
    return pane;
  }
  const int index = catalogueIndexOfRow(selection, row);
  if (index < 0) return pane;
  pane.entry = index;
  pane.fileTypes = true;
  pane.fileTypeGroup = programCatalogue()[index].isFileTypeGroup;
  pane.description = !pane.fileTypeGroup;
  if (!pane.fileTypeGroup) pane.descriptionText = std::u16string(programDescription(index));
  return pane;
}

std::u16string fileTypeRowText(const FileType& type) {
  return std::u16string(type.name) + u" (" + std::u16string(type.patterns) + u")";
}

std::u16string firstPatternExtension(std::u16string_view patterns) {
  const std::u16string_view first = patterns.substr(0, patterns.find(u';'));
  const size_t dot = first.rfind(u'.');
  return dot == std::u16string_view::npos ? std::u16string() : std::u16string(first.substr(dot));
}

std::string percentEncode(std::string_view utf8) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : utf8) {
    const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                       (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_' || c == '~';
    if (plain) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

std::string suggestionAddress(std::u16string_view programName) {
  return "https://www.mervantic.com/zarvobackupprime/suggest.php?name=" +
         percentEncode(wideToUtf8(programName));
}

std::u16string selectProgramsHeadline(Edition edition) {
  return edition == Edition::Transfer
             ? u"Select the programs and files you would like to transfer..."
             : u"Select the programs and files you would like to backup...";
}

}  // namespace zq
