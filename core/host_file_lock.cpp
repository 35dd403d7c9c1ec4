#include "core/host_file_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

#include "core/host_file.h"

namespace zq {

HostFileLock::~HostFileLock() {
  if (fd_ >= 0) ::close(fd_);
}

bool HostFileLock::tryLock(const std::string& path, bool& busy, std::string& why) {
  busy = false;
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) {
    why = hostErrorText(errno);
    return false;
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int error = errno;
    ::close(fd);
    busy = error == EWOULDBLOCK;
    why = busy ? "another process holds it" : hostErrorText(error);
    return false;
  }
  if (fd_ >= 0) ::close(fd_);
  fd_ = fd;
  return true;
}

}  // namespace zq
