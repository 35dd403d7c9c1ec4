// The host's own files, on host paths: a prefix's registry files and service
// state, an archive's companion, the running program itself. Reading a whole
// file, and replacing one so that a crash, a full disk or a link planted
// beside it leaves the old contents or the new ones, never a mix and never a
// write elsewhere. Failures come back as texts "path: reason", the reasons
// from the one translation of error numbers below.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace zq {

// Our error numbers beside errno's (negative so they never collide).
enum HostError : int {
  kErrNotRegularFile = -1,  // a device, pipe or socket where a file was wanted
  kErrUnmappedPath = -2,    // the Windows path has no host path
  kErrFolderAcrossDrives = -3,
  kErrTooLarge = -4,        // a file larger than its reader accepts
  kErrNoSuchKey = -5,       // registry
  kErrNoSuchValue = -6,
  kErrNoSuchService = -7,
  kErrServiceDisabled = -8,
  kErrNoMachine = -9,       // before the program has chosen its machine
  kErrBackslashInName = -10,  // a host name holding "\": no Windows path can name it
};

// The one translation of error numbers into reason texts.
std::string hostErrorText(int error);

// The whole regular file at `path`, when it holds at most `maxBytes`.
// False with `error` set otherwise.
bool readHostFile(const std::string& path, uint64_t maxBytes, std::string& bytes,
                  std::string& error);

// Replaces (or creates) the file at `path` with `bytes`: they are written to
// a new temporary file of an unforeseeable name beside it (created
// exclusively, so never through a link put there), flushed to the disk,
// given `mode`, renamed into place, and the folder is flushed so that the
// rename lasts too. On failure the previous file is untouched, no temporary
// file remains and `error` says why.
bool replaceHostFile(const std::string& path, std::string_view bytes, unsigned mode,
                     std::string& error);

// The same with the contents written by `fill` onto the new file's open
// descriptor (a copy too large to hold in memory); `fill` returns 0, or the
// error number that stops the replace. Returns 0 or the error number.
int replaceHostFileWith(const std::string& path, unsigned mode,
                        const std::function<int(int fd)>& fill);

// The host path of the running program; empty when it cannot be told.
std::string runningProgramPath();

}  // namespace zq
