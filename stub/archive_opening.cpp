#include "stub/archive_opening.h"

#include "archive/companion.h"
#include "core/blowfish.h"
#include "core/system_helpers.h"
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
  const std::string keyText = keyTextFromPassphrase(wideToAnsi(typed));
  return reader.useKeyText(keyText) ? PassphraseCheck::Accepted : PassphraseCheck::Wrong;
}

}  // namespace zq
