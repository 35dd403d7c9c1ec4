// An advisory lock on a host file, held for the lifetime of the object.
//
// The host releases it when the holder ends in any way, a killed process
// too, so a lock never outlives its run and a file left behind by a crash
// does not block the next one.
#pragma once

#include <string>

namespace zq {

class HostFileLock {
 public:
  HostFileLock() = default;
  HostFileLock(const HostFileLock&) = delete;
  HostFileLock& operator=(const HostFileLock&) = delete;
  ~HostFileLock();

  // Opens the file (creating an empty one when missing, never truncating)
  // and takes its lock without waiting. False when another holder has it
  // (`busy` set) or the file cannot be opened (`why` says so).
  bool tryLock(const std::string& path, bool& busy, std::string& why);

 private:
  int fd_ = -1;
};

}  // namespace zq
