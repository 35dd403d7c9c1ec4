// A destination that takes the archive as one stream while it is written
// (an upload), instead of a local file. The backup run drives it; the
// program that assembles the run provides it, so the run never knows how the
// bytes travel.
#pragma once

#include <cstdint>
#include <string>

#include "archive/byte_io.h"

namespace zq {

class ArchiveUpload {
 public:
  virtual ~ArchiveUpload() = default;

  // Connects and sends the restore program, whose size comes back. False
  // when that failed; errorText() tells why.
  virtual bool open(int64_t& stubSize) = 0;
  // Takes the rest of the archive after the restore program. A refused
  // write leaves the reason in errorText() (empty for a Cancel).
  virtual ByteSink& sink() = 0;
  // After the trailer: completes the transfer and makes sure it arrived
  // whole. With `split` the uploaded body becomes the companion data file
  // and the archive's own name gets a plain copy of the restore program.
  virtual bool finish(bool split) = 0;
  // Ends the session, whatever the outcome.
  virtual void close() = 0;

  virtual std::u16string errorText() const = 0;
  // Where the archive (and, when split, its companion) went, as the user is
  // told.
  virtual std::u16string location() const = 0;
  virtual std::u16string companionLocation() const = 0;
};

}  // namespace zq
