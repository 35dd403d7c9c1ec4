#include "core/host_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <system_error>

namespace zq {
namespace {

bool fail(std::string& error, const std::string& path, const char* what, int code) {
  error = path + ": " + what + ": " + hostErrorText(code);
  return false;
}

bool writeAll(int fd, std::string_view bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) {
      errno = ENOSPC;
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return true;
}

std::string folderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

std::string hostErrorText(int error) {
  switch (error) {
    case ENOENT: return "no such file or folder";
    case ENOTDIR: return "a part of the path is not a folder";
    case EACCES:
    case EPERM: return "access denied";
    case EEXIST: return "already exists";
    case EISDIR: return "is a folder";
    case ENOTEMPTY: return "the folder is not empty";
    case ENOSPC:
    case EDQUOT: return "the disk is full";
    case EROFS: return "the drive is read-only";
    case EBUSY:
    case ETXTBSY: return "in use";
    case ENAMETOOLONG: return "the name is too long";
    case ELOOP: return "too many levels of links";
    case EXDEV: return "on another drive";
    case EIO: return "a device error";
    case EMFILE:
    case ENFILE: return "too many open files";
    case kErrNotRegularFile: return "not a file (a device or pipe)";
    case kErrUnmappedPath: return "no such drive or path";
    case kErrFolderAcrossDrives: return "a folder cannot be moved to another drive";
    case kErrTooLarge: return "the file is too large";
    case kErrNoSuchKey: return "no such key";
    case kErrNoSuchValue: return "no such value";
    case kErrNoSuchService: return "no such service";
    case kErrServiceDisabled: return "the service is disabled";
    case kErrNoMachine: return "no machine has been chosen";
    case kErrBackslashInName: return "the name holds a \"\\\", which no Windows name can";
    default: return std::error_code(error, std::generic_category()).message();
  }
}

bool readHostFile(const std::string& path, uint64_t maxBytes, std::string& bytes,
                  std::string& error) {
  bytes.clear();
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return fail(error, path, "cannot be read", errno);
  struct stat st {};
  const int code = ::fstat(fd, &st) != 0 ? errno : S_ISREG(st.st_mode) ? 0 : kErrNotRegularFile;
  if (code != 0) {
    ::close(fd);
    return fail(error, path, "cannot be read", code);
  }
  if (static_cast<uint64_t>(st.st_size) > maxBytes) {
    ::close(fd);
    return fail(error, path, "cannot be read", kErrTooLarge);
  }
  bytes.reserve(static_cast<size_t>(st.st_size));
  char buffer[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      const int code = errno;
      ::close(fd);
      bytes.clear();
      return fail(error, path, "cannot be read", code);
    }
    if (n == 0) break;
    // A file that grows while it is read is still held to the bound.
    if (bytes.size() + static_cast<size_t>(n) > maxBytes) {
      ::close(fd);
      bytes.clear();
      return fail(error, path, "cannot be read", kErrTooLarge);
    }
    bytes.append(buffer, static_cast<size_t>(n));
  }
  ::close(fd);
  return true;
}

int replaceHostFileWith(const std::string& path, unsigned mode,
                        const std::function<int(int fd)>& fill) {
  // mkstemp creates the file exclusively under a name nobody can foresee.
  std::string temp = path + ".XXXXXX";
  const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) return errno;
  int code = ::fchmod(fd, static_cast<mode_t>(mode)) != 0 ? errno : fill(fd);
  if (code == 0 && ::fsync(fd) != 0) code = errno;
  if (::close(fd) != 0 && code == 0) code = errno;
  if (code == 0 && ::rename(temp.c_str(), path.c_str()) != 0) code = errno;
  if (code != 0) {
    ::unlink(temp.c_str());
    return code;
  }
  // The rename itself lasts only once the folder is on the disk too.
  const int folder = ::open(folderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder >= 0) {
    ::fsync(folder);
    ::close(folder);
  }
  return 0;
}

bool replaceHostFile(const std::string& path, std::string_view bytes, unsigned mode,
                     std::string& error) {
  const int code = replaceHostFileWith(path, mode, [bytes](int fd) {
    return writeAll(fd, bytes) ? 0 : errno;
  });
  return code == 0 || fail(error, path, "cannot be saved", code);
}

std::string runningProgramPath() {
  char buffer[PATH_MAX];
  const ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof(buffer) - 1);
  if (n <= 0) return {};
  return std::string(buffer, static_cast<size_t>(n));
}

}  // namespace zq
