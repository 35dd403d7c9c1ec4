// The records of the files stored so far, waiting for the end of the body.
// They are written only after the last chunk, and an archive of a million
// files has a million of them: too many to hold in memory. They wait in a
// scratch file beside the archive instead, in a compact form (a record's
// tag, program name and folders are left out where they repeat the previous
// record's), in frames that are enciphered like the archive's own records
// when the archive is. Without a scratch file the frames wait in memory.
//
// What comes back is exactly what went in, cut to what the record format
// keeps, so the records written at the end are byte for byte the same.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "archive/format.h"
#include "archive/scratch_file.h"
#include "core/blowfish.h"

namespace zq {

class RecordSpill {
 public:
  // Frames hold this many bytes of records (one record may run past it).
  static constexpr size_t kFrameBytes = 64 * 1024;

  // `cipher`, when set, enciphers the frames and must outlive the spill.
  explicit RecordSpill(const tblowfish* cipher = nullptr, size_t frameBytes = kFrameBytes);
  ~RecordSpill();
  RecordSpill(const RecordSpill&) = delete;
  RecordSpill& operator=(const RecordSpill&) = delete;

  // The frames go to `file` from now on; call before the first add.
  void useFile(std::unique_ptr<ScratchFile> file);
  bool usesFile() const { return file_ != nullptr; }

  // Appends a record. False when the scratch file refused the bytes (the
  // reason in `why`); the spill is then unusable.
  bool add(const tfilerecord& record, std::string* why = nullptr);
  size_t count() const { return count_; }

  // Calls `each` with every record in the order they were added. False when
  // the frames cannot be read back (with a reason) or `each` returned false.
  bool forEach(const std::function<bool(const tfilerecord&)>& each, std::string* why = nullptr);

 private:
  bool flush(std::string* why);
  bool store(const std::string& bytes, std::string* why);
  bool load(uint64_t offset, void* buffer, size_t count, std::string* why);

  const tblowfish* cipher_;
  size_t frameBytes_;
  std::unique_ptr<ScratchFile> file_;
  std::string memory_;  // the frames, without a scratch file
  uint64_t stored_ = 0;  // bytes of frames stored
  std::string frame_;    // the frame being filled
  size_t count_ = 0;
  bool failed_ = false;
  tfilerecord previous_;  // for what the next record repeats
};

}  // namespace zq
