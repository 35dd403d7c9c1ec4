// The restore program's way into the archive it carries: the body file (its
// own file, or the companion "...Data.dat" beside it), the trailer check and
// the passphrase check.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "archive/archive_reader.h"
#include "archive/byte_io.h"

namespace zq {

class CarriedArchive {
 public:
  // Chooses the body for the program at `executable` (the companion when it
  // exists as a file), opens it and checks its trailer. False with the
  // reason when it is not an archive (the caller shows the no-data message).
  bool open(const std::string& executable, std::string& why);

  const std::string& bodyPath() const { return bodyPath_; }
  ArchiveReader& reader() { return *reader_; }
  const tarchivetrailer& trailer() const { return reader_->trailer(); }

 private:
  std::string bodyPath_;
  HostFileSource source_;
  std::unique_ptr<ArchiveReader> reader_;
};

enum class PassphraseCheck {
  Accepted,  // the reader now holds the key
  Empty,     // nothing typed: an empty passphrase would mean "no cipher"
  Wrong,     // the check block did not open
};

// What the passphrase dialog's OK does: a passphrase (UTF-8, as typed) is
// turned into ANSI bytes (passphraseBytes), and the key text of each form is
// tried on the check block until one opens it, whatever its length (an
// archive made elsewhere may carry a short one; the five-character rule
// belongs to writing new archives).
PassphraseCheck tryPassphrase(ArchiveReader& reader, std::string_view passphrase);

// The byte forms a typed passphrase may have had on the computer that made
// the archive: in this computer's code page first, then in every other
// Windows ANSI code page known here, each distinct form once. A code page
// that cannot hold every character gives no form: its "?" would let other
// passphrases in.
std::vector<std::string> passphraseBytes(std::u16string_view typed, uint32_t targetCodePage);

}  // namespace zq
