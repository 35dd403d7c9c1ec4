// The computer as the programs see it.
//
// Every question the programs ask of "the computer" (registry, drives, files,
// special folders, environment, version, services, the desktop's opener) goes
// through this one interface and never straight to the host. Implementations:
// the prefix machine (a Windows computer laid out as a Wine-style prefix
// directory, core/prefix_machine.h); later a native Windows one.
//
// Paths given to a Machine are Windows paths in wide text ("C:\Users\x\a.txt").
// Case is ignored when a path is resolved; the case of an existing entry is
// kept, a new component keeps the case it was given. Nothing here throws:
// failures are false, empty results or a reason text.
//
// Reasons: every call that can fail takes an optional `error`. On failure it
// receives one line "<what>: <reason>", the Windows path (or key, or service
// name) followed by the host's reason in the words of hostErrorText
// (core/host_file.h), ready for a log line or a message; on success it is left
// as it was. An open file keeps the reason of its last failure (lastError).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace zq {

class SnapshotService;  // core/snapshot_service.h

// ---------------------------------------------------------------- registry

enum class RegRoot { CurrentUser, LocalMachine, ClassesRoot };

// Windows registry value types (the numbers are the system's).
enum RegType : uint32_t {
  kRegNone = 0,
  kRegSz = 1,
  kRegExpandSz = 2,
  kRegBinary = 3,
  kRegDword = 4,
  kRegMultiSz = 7,
  kRegQword = 11,
};

// One value as Windows holds it: the data bytes exactly as stored (strings are
// UTF-16LE including their terminating NUL unit). Any type number is allowed.
struct RegValue {
  std::u16string name;  // empty = the key's default value ("@")
  uint32_t type = kRegSz;
  std::vector<uint8_t> data;

  // Convenience for the string types: the text up to the first NUL unit.
  std::u16string text() const;
  static RegValue fromText(std::u16string name, std::u16string_view text,
                           uint32_t type = kRegSz);
  static RegValue fromDword(std::u16string name, uint32_t value);
};

// ---------------------------------------------------------------- drives

// Drive kinds, numbered as the system numbers them.
enum class DriveType : uint32_t {
  Unknown = 0,
  NoRootDir = 1,
  Removable = 2,
  Fixed = 3,
  Remote = 4,
  CdRom = 5,
  RamDisk = 6,
};

struct DriveInfo {
  char16_t letter = u'C';     // upper case
  DriveType type = DriveType::Fixed;
  std::u16string fileSystem;  // "NTFS", "CDFS", ...; empty when unknown
  std::string hostRoot;       // host folder of the drive root, no trailing "/" (except "/")
};

// ---------------------------------------------------------------- files

// Windows attribute bits the programs use.
enum FileAttribute : uint32_t {
  kAttrReadOnly = 0x01,
  kAttrHidden = 0x02,
  kAttrSystem = 0x04,
  kAttrVolumeLabel = 0x08,
  kAttrDirectory = 0x10,
  kAttrArchive = 0x20,
  kAttrNormal = 0x80,
};

// The identity of a file or folder on its volume (device and inode on a
// prefix machine). Two names for one file give the same identity.
struct FileId {
  uint64_t volume = 0;
  uint64_t index = 0;
  bool operator==(const FileId&) const = default;
};

// Times are Windows FILETIME values: 100-nanosecond units since 1601-01-01 UTC.
struct FileInfo {
  bool isFolder = false;
  // Neither a folder nor a file of data: a pipe, socket or device. Such an
  // entry is never opened (it could block or never end) and holds nothing
  // to keep.
  bool isSpecial = false;
  uint64_t size = 0;
  uint32_t attributes = 0;
  uint64_t creationTime = 0;
  uint64_t writeTime = 0;
  uint64_t accessTime = 0;
  FileId id;
};

struct FolderEntry {
  std::u16string name;  // as stored on disk; never "." or ".."
  FileInfo info;        // of the entry itself (links are followed)
};

// A link in a folder that cannot be followed.
struct BrokenLink {
  std::u16string name;
  bool loop = false;  // a circle of links; otherwise it points at nothing
};

enum class OpenMode {
  Read,    // existing file, read only; shared with other readers
  Write,   // create or truncate, write only
  Append,  // existing file, write only, positioned at its end
  // A new file, write only; fails when anything of that name exists, a link
  // too (even one pointing nowhere), so nothing is ever written through it.
  CreateNew,
};

// An open file. Positions and sizes are 64-bit. Not copyable; closed by
// close() or by destruction.
class File {
 public:
  virtual ~File() = default;
  // Reads up to count bytes; returns the number read. Fewer than count at
  // the end of the file or on a failure: lastError() tells them apart.
  virtual size_t read(void* buffer, size_t count) = 0;
  // True only when all count bytes were written.
  virtual bool write(const void* buffer, size_t count) = 0;
  virtual bool seek(uint64_t position) = 0;
  virtual uint64_t position() const = 0;
  // The current size; -1 when it cannot be read.
  virtual int64_t size() const = 0;
  // Puts what was written on the disk itself, so that it outlasts a crash
  // or a power cut; until then it may be only in the host's memory. False
  // with a reason when the disk refused it (the data may then be lost). A
  // file that replaces another is synced before the rename, and the folder
  // flushed after it (Machine::flushFolder).
  virtual bool sync() = 0;
  // Flushes and closes; false when this or an earlier write failed (a full
  // disk), so a caller that checks only close still learns of it.
  virtual bool close() = 0;
  // The reason of the latest failed call, as "<path>: <reason>" like the
  // machine's reasons; empty while nothing has failed. A failure stays
  // until a later one replaces it.
  virtual std::string lastError() const = 0;
};

// A folder being read one entry at a time, so that a caller can let the
// user interface catch up between the entries of a very large folder.
class FolderReader {
 public:
  virtual ~FolderReader() = default;
  // The next entry (never "." or ".."), in no particular order; false at the end.
  virtual bool next(FolderEntry& out) = 0;
};

// ---------------------------------------------------------------- system

struct WindowsVersion {
  uint32_t major = 0;
  uint32_t minor = 0;
};

// The folders the shell knows; special-folder lookup answers these.
enum class SpecialFolder {
  Desktop,
  AppData,       // roaming application data
  LocalAppData,
  Favorites,
  Documents,     // "Personal"
  Windows,
  Profile,       // the user's profile folder
  ProgramFiles,
  Temp,
  NetHood,
};

// ---------------------------------------------------------------- machine

class Machine {
 public:
  virtual ~Machine() = default;

  // --- registry. Keys are paths below the root, "\"-separated, case ignored.
  // ClassesRoot is "Software\Classes" of the user over that of the machine.
  // Reading is from memory and cannot fail other than by "not there".

  // False when the key or value does not exist.
  virtual bool readValue(RegRoot root, std::u16string_view key, std::u16string_view name,
                         RegValue& out) = 0;
  // Creates missing keys, writes the value and saves the hive. False with a
  // reason when the hive cannot be saved (the value then stays in memory).
  virtual bool writeValue(RegRoot root, std::u16string_view key, const RegValue& value,
                          std::string* error = nullptr) = 0;
  // Deletes one value and saves the hive. False when the value is not there
  // (reason "no such value") or the hive cannot be saved.
  virtual bool deleteValue(RegRoot root, std::u16string_view key, std::u16string_view name,
                           std::string* error = nullptr) = 0;
  // Deletes the key and everything below it and saves the hive. False when
  // the key is not there ("no such key"; the root itself is never deleted)
  // or the hive cannot be saved.
  virtual bool deleteKey(RegRoot root, std::u16string_view key, std::string* error = nullptr) = 0;
  virtual bool keyExists(RegRoot root, std::u16string_view key) = 0;
  // Names of the direct subkeys, in the order the hive keeps them; empty
  // when the key is not there.
  virtual std::vector<std::u16string> subkeyNames(RegRoot root, std::u16string_view key) = 0;
  // Names of the values of a key, in stored order; empty when not there.
  virtual std::vector<std::u16string> valueNames(RegRoot root, std::u16string_view key) = 0;

  // --- paths

  // The host path of a Windows path, each component matched case-insensitively
  // (exact match first); components that do not exist keep their case. Empty
  // when the path cannot be mapped: unknown drive, UNC share the machine does
  // not map, a ".." above the drive root, or a relative path. The calls below
  // give such a path the reason "no such drive or path".
  virtual std::string hostPath(std::u16string_view windowsPath) = 0;
  // The Windows name of an absolute host path (through the drive that holds
  // it, else Z:). Empty when there is none.
  virtual std::u16string windowsPath(std::string_view hostPath) = 0;

  // --- drives

  virtual std::vector<DriveInfo> drives() = 0;
  // Bit 0 = A:, bit 1 = B:, ...
  virtual uint32_t logicalDriveMask() = 0;

  // --- files and folders. "Not there" is a failure with the reason "no such
  // file or folder" (or "a part of the path is not a folder"), so a caller
  // that only wants to know may test fileInfo and ignore the reason.

  // Null with a reason when the file cannot be opened: a folder, a device or
  // pipe (never opened, it could block), a read-only file for writing.
  virtual std::unique_ptr<File> openFile(std::u16string_view path, OpenMode mode,
                                         std::string* error = nullptr) = 0;
  // The entry's size, attributes, times and identity (links followed).
  virtual bool fileInfo(std::u16string_view path, FileInfo& out, std::string* error = nullptr) = 0;
  // Lists a folder, sorted by name with case ignored; entries that cannot be
  // read (a dangling link) are left out. False when the folder cannot be
  // read (the list is then empty).
  virtual bool listFolder(std::u16string_view path, std::vector<FolderEntry>& out,
                          std::string* error = nullptr) = 0;
  // Opens a folder for reading entry by entry; null when it cannot be read.
  // The entries are those listFolder gives, unsorted. This default reads
  // the whole folder at the first call.
  virtual std::unique_ptr<FolderReader> readFolder(std::u16string_view path,
                                                   std::string* error = nullptr);
  // The links of a folder that listFolder leaves out because they cannot be
  // followed: links to nothing and circles of links. Empty when there are
  // none or the folder cannot be read; this default knows of none.
  virtual std::vector<BrokenLink> brokenLinks(std::u16string_view folder);
  // Creates one folder (the parent must exist). True when a folder of that
  // name exists afterwards, also when it was there before.
  virtual bool createFolder(std::u16string_view path, std::string* error = nullptr) = 0;
  // Removes an empty folder; a link to a folder is removed, never followed.
  virtual bool removeFolder(std::u16string_view path, std::string* error = nullptr) = 0;
  // Deletes a file (or a link). A read-only file is refused, as on Windows.
  virtual bool deleteFile(std::u16string_view path, std::string* error = nullptr) = 0;
  // Renames or moves a file or folder. An existing target file is replaced
  // (not a read-only one); a folder never replaces anything. A file moves to
  // another drive by copy and delete, the target never half written; a
  // folder does not ("a folder cannot be moved to another drive"). A rename
  // that changes only the case of the name is allowed. The reason names the
  // source path.
  virtual bool moveFile(std::u16string_view from, std::u16string_view to,
                        std::string* error = nullptr) = 0;
  // Puts the drive holding the folder on the disk: the names in its folders
  // and the contents of its files (one flush, however many were written),
  // so they outlast a crash or a power cut. Replacing a file also needs
  // File::sync before the rename. Lasting changes need nothing here.
  virtual bool flushFolder(std::u16string_view path, std::string* error = nullptr) = 0;
  // Windows attribute bits, where the machine can keep them: read-only always
  // (a file's own write permission), the others where the file system holds
  // them (quietly derived elsewhere: that is no failure).
  virtual bool setAttributes(std::u16string_view path, uint32_t attributes,
                             std::string* error = nullptr) = 0;
  // Sets the times; a time of 0 leaves that time unchanged. A machine that
  // cannot keep a creation time (the prefix machine) ignores it.
  virtual bool setTimes(std::u16string_view path, uint64_t creation, uint64_t write,
                        uint64_t access, std::string* error = nullptr) = 0;

  // --- system

  virtual WindowsVersion version() = 0;
  virtual std::u16string computerName() = 0;
  virtual std::u16string userName() = 0;
  // The ANSI code page (1252 unless the machine says otherwise).
  virtual uint32_t ansiCodePage() = 0;
  // Special folder path without trailing "\"; empty when unknown.
  virtual std::u16string specialFolder(SpecialFolder folder) = 0;
  // A variable as a Windows process of this user sees it; empty when unset.
  virtual std::u16string environmentVariable(std::u16string_view name) = 0;
  // The text with its %name% references expanded as that process would; a
  // reference to an unset variable stays as it is.
  virtual std::u16string expandEnvironment(std::u16string_view text) = 0;

  // --- services, by their key name below "System\CurrentControlSet\Services"

  // False for an unknown service (quietly: not running).
  virtual bool isServiceRunning(std::u16string_view name) = 0;
  // Starts a service; true when it runs afterwards, also when it already
  // ran. False for an unknown service ("no such service") and a disabled one
  // ("the service is disabled").
  virtual bool startService(std::u16string_view name, std::string* error = nullptr) = 0;

  // --- volume snapshots

  // A new client of the machine's volume snapshot service; null when the
  // machine cannot snapshot any of its volumes.
  virtual std::unique_ptr<SnapshotService> snapshotService();

  // --- shell

  // Opens a file, folder or address with the desktop's opener. False (quietly)
  // where there is none.
  virtual bool openDocument(std::u16string_view target) = 0;
};

// The machine every helper of the program talks to. Set once at start-up by
// the program (or for one scope by a test); there is always one.
Machine& currentMachine();

// Installs a machine for the lifetime of this object, then puts the previous
// one back. Tests use it to run against a fixture machine.
class ScopedMachine {
 public:
  explicit ScopedMachine(Machine& machine);
  ~ScopedMachine();
  ScopedMachine(const ScopedMachine&) = delete;
  ScopedMachine& operator=(const ScopedMachine&) = delete;

 private:
  Machine* previous_;
};

// Makes `machine` current for the rest of the process (program start-up).
void setCurrentMachine(std::unique_ptr<Machine> machine);

// For implementations of Machine and File: fills a reason with
// "<what>: <reason>", the reason being hostErrorText(code) (errno or one of
// HostError, core/host_file.h). Does nothing when error is null.
void setMachineError(std::string* error, std::u16string_view what, int code);

// The reason of such a text without the path before it ("the disk is
// full"), for a message that names its file itself: a temporary file's
// name, or the source of a move, would only puzzle.
std::string reasonAlone(std::string_view error);

}  // namespace zq
