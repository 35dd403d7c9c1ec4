// The scratch file (POSIX): made with mkostemp and unlinked at once, so the
// open descriptor is its only name. A native Windows build replaces this one
// file (a file opened with delete-on-close).
#include "archive/scratch_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "core/host_file.h"

namespace zq {

std::unique_ptr<ScratchFile> ScratchFile::createBeside(const std::string& hostPath,
                                                       std::string* why) {
  std::string name = hostPath + ".scratch-XXXXXX";
  const int fd = ::mkostemp(name.data(), O_CLOEXEC);
  if (fd < 0) {
    if (why != nullptr) *why = "cannot create " + name + ": " + hostErrorText(errno);
    return nullptr;
  }
  if (::unlink(name.c_str()) != 0) {
    const int code = errno;
    ::close(fd);
    ::unlink(name.c_str());
    if (why != nullptr) *why = "cannot remove " + name + " from its folder: " + hostErrorText(code);
    return nullptr;
  }
  return std::unique_ptr<ScratchFile>(new ScratchFile(fd));
}

ScratchFile::~ScratchFile() {
  if (fd_ >= 0) ::close(fd_);
}

bool ScratchFile::append(const void* data, size_t count) {
  size_t done = 0;
  while (done < count) {
    const ssize_t n = ::pwrite(fd_, static_cast<const char*>(data) + done, count - done,
                               static_cast<off_t>(size_ + done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      error_ = "the scratch file cannot be written: " + hostErrorText(n < 0 ? errno : ENOSPC);
      // What was written of this piece is not counted: the next append
      // writes over it.
      return false;
    }
    done += static_cast<size_t>(n);
  }
  size_ += count;
  return true;
}

bool ScratchFile::readAt(uint64_t offset, void* buffer, size_t count) {
  size_t done = 0;
  while (done < count) {
    const ssize_t n = ::pread(fd_, static_cast<char*>(buffer) + done, count - done,
                              static_cast<off_t>(offset + done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      error_ = "the scratch file cannot be read: " +
               (n < 0 ? hostErrorText(errno) : std::string("it ends early"));
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return true;
}

}  // namespace zq
