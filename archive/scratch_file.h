// A host file for data a run keeps on the side while it works (the records
// of a backup until they follow the chunks). It is created exclusively
// beside a path the caller names, under a name nobody can foresee, and taken
// out of its folder at once: it is gone however the run ends (success,
// failure, Cancel, a crash or a kill), and no other program opens it by name.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace zq {

class ScratchFile {
 public:
  // A new scratch file in the folder of `hostPath` (the name begins with
  // it). Null with a reason when it cannot be made.
  static std::unique_ptr<ScratchFile> createBeside(const std::string& hostPath,
                                                   std::string* why);
  ~ScratchFile();
  ScratchFile(const ScratchFile&) = delete;
  ScratchFile& operator=(const ScratchFile&) = delete;

  // Appends at the end; false (with the reason in lastError) unless all
  // bytes were written.
  bool append(const void* data, size_t count);
  // Reads exactly `count` bytes at `offset`; false when they are not there.
  bool readAt(uint64_t offset, void* buffer, size_t count);
  uint64_t size() const { return size_; }
  const std::string& lastError() const { return error_; }

 private:
  explicit ScratchFile(int fd) : fd_(fd) {}
  int fd_ = -1;
  uint64_t size_ = 0;
  std::string error_;
};

}  // namespace zq
