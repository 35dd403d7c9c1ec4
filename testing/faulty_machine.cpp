#include "testing/faulty_machine.h"

#include <cerrno>

#include "core/host_file.h"
#include "core/paths.h"
#include "testing/file_wrapper.h"

namespace zq::testing {
namespace {

// An open file struck by a Read fault (after so many of its bytes), a
// Write fault (after so many bytes on the struck disk) or a Sync fault. A
// file opened for writing notes its syncs in the machine's journal.
class FaultyFile final : public FileWrapper {
 public:
  FaultyFile(std::unique_ptr<File> target, std::u16string name, const MachineFault* readFault,
             const MachineFault* writeFault, uint64_t* written, const MachineFault* syncFault,
             std::vector<std::u16string>* journal)
      : FileWrapper(std::move(target), std::move(name)),
        readFault_(readFault),
        writeFault_(writeFault),
        written_(written),
        syncFault_(syncFault),
        journal_(journal) {}

  bool sync() override {
    if (journal_) journal_->push_back(u"sync " + name());
    if (syncFault_) return failWrite(syncFault_->error);
    return FileWrapper::sync();
  }

  size_t read(void* buffer, size_t count) override {
    if (!readFault_ || read_ + count <= readFault_->afterBytes) return countRead(buffer, count);
    const size_t allowed = static_cast<size_t>(readFault_->afterBytes - read_);
    const size_t got = countRead(buffer, allowed);
    const int64_t size = target().size();
    if (got == allowed && size >= 0 && target().position() < static_cast<uint64_t>(size)) {
      fail(readFault_->error);
    }
    return got;
  }

  bool write(const void* buffer, size_t count) override {
    if (!writeFault_) return FileWrapper::write(buffer, count);
    if (*written_ + count <= writeFault_->afterBytes) {
      *written_ += count;
      return FileWrapper::write(buffer, count);
    }
    const size_t room = static_cast<size_t>(writeFault_->afterBytes - *written_);
    *written_ += room;
    if (room > 0) FileWrapper::write(buffer, room);
    return failWrite(writeFault_->error);
  }

 private:
  size_t countRead(void* buffer, size_t count) {
    const size_t got = FileWrapper::read(buffer, count);
    read_ += got;
    return got;
  }

  const MachineFault* readFault_;
  const MachineFault* writeFault_;
  uint64_t* written_;
  const MachineFault* syncFault_;
  std::vector<std::u16string>* journal_;
  uint64_t read_ = 0;
};

}  // namespace

MachineFault diskFull(std::u16string folder, uint64_t room) {
  return {MachineCall::Write, std::move(folder), ENOSPC, room};
}

MachineFault readOnlyFolder(std::u16string folder) {
  return {MachineCall::OpenForWriting, std::move(folder), EROFS};
}

MachineFault unreadable(std::u16string path) {
  return {MachineCall::OpenForReading, std::move(path), EACCES};
}

MachineFault readFailsAfter(std::u16string path, uint64_t bytes) {
  return {MachineCall::Read, std::move(path), EIO, bytes};
}

MachineFault syncFails(std::u16string path) {
  return {MachineCall::Sync, std::move(path), EIO};
}

FaultyMachine::FaultyMachine(Machine& target, std::vector<MachineFault> faults)
    : MachineWrapper(target), faults_(std::move(faults)), written_(faults_.size(), 0) {
  // A read-only folder refuses every change inside it, not only new files.
  const size_t staged = faults_.size();
  for (size_t i = 0; i < staged; ++i) {
    if (faults_[i].call != MachineCall::OpenForWriting || faults_[i].error != EROFS) continue;
    for (MachineCall call : {MachineCall::CreateFolder, MachineCall::RemoveFolder,
                             MachineCall::DeleteFile, MachineCall::MoveFile,
                             MachineCall::SetAttributes, MachineCall::SetTimes}) {
      faults_.push_back({call, faults_[i].path, EROFS});
    }
  }
  written_.resize(faults_.size(), 0);
}

MachineFault* FaultyMachine::find(MachineCall call, std::u16string_view path) {
  for (MachineFault& fault : faults_) {
    if (fault.call == call && (fault.path.empty() || isInsideFolder(path, fault.path))) {
      return &fault;
    }
  }
  return nullptr;
}

bool FaultyMachine::strikes(MachineCall call, std::u16string_view path, std::string* error) {
  const MachineFault* fault = find(call, path);
  if (fault) setMachineError(error, path, fault->error);
  return fault != nullptr;
}

std::unique_ptr<File> FaultyMachine::openFile(std::u16string_view path, OpenMode mode,
                                              std::string* error) {
  const bool reading = mode == OpenMode::Read;
  if (strikes(reading ? MachineCall::OpenForReading : MachineCall::OpenForWriting, path, error)) {
    return nullptr;
  }
  std::unique_ptr<File> file = MachineWrapper::openFile(path, mode, error);
  const MachineFault* readFault = reading ? find(MachineCall::Read, path) : nullptr;
  const MachineFault* writeFault = reading ? nullptr : find(MachineCall::Write, path);
  const MachineFault* syncFault = reading ? nullptr : find(MachineCall::Sync, path);
  if (!file || (reading && !readFault)) return file;
  uint64_t* written = writeFault ? &written_[static_cast<size_t>(writeFault - faults_.data())]
                                 : nullptr;
  return std::make_unique<FaultyFile>(std::move(file), std::u16string(path), readFault,
                                      writeFault, written, syncFault,
                                      reading ? nullptr : &durability_);
}

bool FaultyMachine::fileInfo(std::u16string_view path, FileInfo& out, std::string* error) {
  return !strikes(MachineCall::FileInfo, path, error) &&
         MachineWrapper::fileInfo(path, out, error);
}

bool FaultyMachine::listFolder(std::u16string_view path, std::vector<FolderEntry>& out,
                               std::string* error) {
  out.clear();
  return !strikes(MachineCall::ListFolder, path, error) &&
         MachineWrapper::listFolder(path, out, error);
}

std::unique_ptr<FolderReader> FaultyMachine::readFolder(std::u16string_view path,
                                                        std::string* error) {
  if (strikes(MachineCall::ListFolder, path, error)) return nullptr;
  return MachineWrapper::readFolder(path, error);
}

bool FaultyMachine::createFolder(std::u16string_view path, std::string* error) {
  return !strikes(MachineCall::CreateFolder, path, error) &&
         MachineWrapper::createFolder(path, error);
}

bool FaultyMachine::removeFolder(std::u16string_view path, std::string* error) {
  return !strikes(MachineCall::RemoveFolder, path, error) &&
         MachineWrapper::removeFolder(path, error);
}

bool FaultyMachine::deleteFile(std::u16string_view path, std::string* error) {
  return !strikes(MachineCall::DeleteFile, path, error) &&
         MachineWrapper::deleteFile(path, error);
}

bool FaultyMachine::moveFile(std::u16string_view from, std::u16string_view to,
                             std::string* error) {
  durability_.push_back(u"move " + std::u16string(from) + u" > " + std::u16string(to));
  if (const MachineFault* fault = find(MachineCall::MoveFile, from)) {
    setMachineError(error, from, fault->error);
    return false;
  }
  if (const MachineFault* fault = find(MachineCall::MoveFile, to)) {
    setMachineError(error, from, fault->error);  // the machine's reason names the source
    return false;
  }
  return MachineWrapper::moveFile(from, to, error);
}

bool FaultyMachine::flushFolder(std::u16string_view path, std::string* error) {
  durability_.push_back(u"flush " + std::u16string(path));
  return !strikes(MachineCall::FlushFolder, path, error) &&
         MachineWrapper::flushFolder(path, error);
}

bool FaultyMachine::setAttributes(std::u16string_view path, uint32_t attributes,
                                  std::string* error) {
  return !strikes(MachineCall::SetAttributes, path, error) &&
         MachineWrapper::setAttributes(path, attributes, error);
}

bool FaultyMachine::setTimes(std::u16string_view path, uint64_t creation, uint64_t write,
                             uint64_t access, std::string* error) {
  return !strikes(MachineCall::SetTimes, path, error) &&
         MachineWrapper::setTimes(path, creation, write, access, error);
}

bool FaultyMachine::writeValue(RegRoot root, std::u16string_view key, const RegValue& value,
                               std::string* error) {
  return !strikes(MachineCall::WriteValue, key, error) &&
         MachineWrapper::writeValue(root, key, value, error);
}

bool FaultyMachine::deleteValue(RegRoot root, std::u16string_view key, std::u16string_view name,
                                std::string* error) {
  return !strikes(MachineCall::DeleteValue, key, error) &&
         MachineWrapper::deleteValue(root, key, name, error);
}

bool FaultyMachine::deleteKey(RegRoot root, std::u16string_view key, std::string* error) {
  return !strikes(MachineCall::DeleteKey, key, error) &&
         MachineWrapper::deleteKey(root, key, error);
}

bool FaultyMachine::startService(std::u16string_view name, std::string* error) {
  return !strikes(MachineCall::StartService, name, error) &&
         MachineWrapper::startService(name, error);
}

}  // namespace zq::testing
