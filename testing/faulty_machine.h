// A machine with faults staged on it: a named call on a path (or anything
// inside a folder) fails with a chosen host error, and gives the reason the
// real machine would give, so a test can follow that reason to the texts a
// person reads. Everything not struck behaves as the wrapped machine does.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/machine_wrapper.h"

namespace zq::testing {

enum class MachineCall {
  OpenForReading,  // openFile with OpenMode::Read
  OpenForWriting,  // openFile with any other mode
  Read,            // File::read, once `afterBytes` of the file have been read
  Write,           // File::write, once `afterBytes` have been written (shared: a disk)
  FileInfo,
  ListFolder,      // listFolder and readFolder
  CreateFolder,
  RemoveFolder,
  DeleteFile,
  MoveFile,        // struck by the source or the target path
  SetAttributes,
  SetTimes,
  WriteValue,      // registry calls: `path` is the key
  DeleteValue,
  DeleteKey,
  StartService,    // `path` is the service name
  Sync,            // File::sync of a file opened for writing
  FlushFolder,
};

struct MachineFault {
  MachineCall call;
  // The path struck, and everything inside it when it is a folder; letter
  // case ignored. Empty strikes every path.
  std::u16string path;
  int error;  // errno or HostError (core/host_file.h): what the reason says
  uint64_t afterBytes = 0;
};

// The common faults by name.
MachineFault diskFull(std::u16string folder, uint64_t room = 0);
MachineFault readOnlyFolder(std::u16string folder);  // nothing can be created or changed in it
MachineFault unreadable(std::u16string path);        // cannot be opened or listed
MachineFault readFailsAfter(std::u16string path, uint64_t bytes);
MachineFault syncFails(std::u16string path);  // the disk refuses to flush (EIO)

class FaultyMachine : public MachineWrapper {
 public:
  FaultyMachine(Machine& target, std::vector<MachineFault> faults);

  // What was made to last, in order, whether it succeeded or not: "sync
  // <path>" for a written file, "flush <folder>", and "move <from> > <to>"
  // between them, so a test can tell a file was synced before its rename.
  const std::vector<std::u16string>& durability() const { return durability_; }

  std::unique_ptr<File> openFile(std::u16string_view path, OpenMode mode,
                                 std::string* error = nullptr) override;
  bool fileInfo(std::u16string_view path, FileInfo& out, std::string* error = nullptr) override;
  bool listFolder(std::u16string_view path, std::vector<FolderEntry>& out,
                  std::string* error = nullptr) override;
  std::unique_ptr<FolderReader> readFolder(std::u16string_view path,
                                           std::string* error = nullptr) override;
  bool createFolder(std::u16string_view path, std::string* error = nullptr) override;
  bool removeFolder(std::u16string_view path, std::string* error = nullptr) override;
  bool deleteFile(std::u16string_view path, std::string* error = nullptr) override;
  bool moveFile(std::u16string_view from, std::u16string_view to,
                std::string* error = nullptr) override;
  bool flushFolder(std::u16string_view path, std::string* error = nullptr) override;
  bool setAttributes(std::u16string_view path, uint32_t attributes,
                     std::string* error = nullptr) override;
  bool setTimes(std::u16string_view path, uint64_t creation, uint64_t write, uint64_t access,
                std::string* error = nullptr) override;
  bool writeValue(RegRoot root, std::u16string_view key, const RegValue& value,
                  std::string* error = nullptr) override;
  bool deleteValue(RegRoot root, std::u16string_view key, std::u16string_view name,
                   std::string* error = nullptr) override;
  bool deleteKey(RegRoot root, std::u16string_view key, std::string* error = nullptr) override;
  bool startService(std::u16string_view name, std::string* error = nullptr) override;

 private:
  // The fault that strikes `call` on `path`, if any.
  MachineFault* find(MachineCall call, std::u16string_view path);
  // Fills the reason when a fault strikes; true when one did.
  bool strikes(MachineCall call, std::u16string_view path, std::string* error);

  std::vector<MachineFault> faults_;
  std::vector<uint64_t> written_;  // bytes written so far under each Write fault
  std::vector<std::u16string> durability_;
};

}  // namespace zq::testing
