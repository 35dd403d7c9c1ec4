#include "stub/archive_opening.h"

#include <algorithm>

#include "archive/companion.h"
#include "core/blowfish.h"
#include "core/codepage.h"
#include "core/machine.h"
#include "core/text.h"

namespace zq {

bool CarriedArchive::open(const std::string& executable, std::string& why) {
  reader_.reset();
  source_.close();
  if (executable.empty()) {
    why = "the program cannot find its own file";
    return false;
  }
  bodyPath_ = locateBody(executable);
  if (!source_.open(bodyPath_, &why)) return false;
  reader_ = std::make_unique<ArchiveReader>(source_);
  std::string reason;
  if (!reader_->open(&reason)) {
    why = bodyPath_ + ": " + reason;
    return false;
  }
  return true;
}

PassphraseCheck tryPassphrase(ArchiveReader& reader, std::string_view passphrase) {
  const std::u16string typed = utf8ToWide(passphrase);
  if (typed.empty()) return PassphraseCheck::Empty;
  for (const std::string& bytes : passphraseBytes(typed, currentMachine().ansiCodePage())) {
    if (reader.useKeyText(keyTextFromPassphrase(bytes))) return PassphraseCheck::Accepted;
  }
  return PassphraseCheck::Wrong;
}

std::vector<std::string> passphraseBytes(std::u16string_view typed, uint32_t targetCodePage) {
  std::vector<uint32_t> pages = {targetCodePage};
  for (uint32_t page : windowsAnsiCodePages()) {
    if (page != targetCodePage) pages.push_back(page);
  }
  std::vector<std::string> forms;
  for (uint32_t page : pages) {
    bool replaced = false;
    std::string bytes = wideToAnsi(typed, page, &replaced);
    if (replaced || std::find(forms.begin(), forms.end(), bytes) != forms.end()) continue;
    forms.push_back(std::move(bytes));
  }
  return forms;
}

}  // namespace zq
