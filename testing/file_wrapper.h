// An open file that hands every call to another one. Tests derive from it
// and override the call they want to break (a disk that fills up, a file
// that changes while it is read); fail() gives such a fault the reason the
// real file would give.
#pragma once

#include <memory>
#include <string>
#include <utility>

#include "core/machine.h"

namespace zq::testing {

class FileWrapper : public File {
 public:
  // `name` is the Windows path the file was opened by; reasons name it.
  FileWrapper(std::unique_ptr<File> target, std::u16string name)
      : target_(std::move(target)), name_(std::move(name)) {}

  size_t read(void* buffer, size_t count) override { return target_->read(buffer, count); }
  bool write(const void* buffer, size_t count) override { return target_->write(buffer, count); }
  bool seek(uint64_t position) override { return target_->seek(position); }
  uint64_t position() const override { return target_->position(); }
  int64_t size() const override { return target_->size(); }
  bool sync() override { return target_->sync(); }
  // A write that failed here fails the close too, as on a real file.
  bool close() override { return target_->close() && !failedWrite_; }
  std::string lastError() const override {
    return error_.empty() ? target_->lastError() : error_;
  }

 protected:
  File& target() { return *target_; }
  const std::u16string& name() const { return name_; }
  // Records a failure with `code` (errno or HostError) as its reason and
  // returns false.
  bool fail(int code) {
    setMachineError(&error_, name_, code);
    return false;
  }
  bool failWrite(int code) {
    failedWrite_ = true;
    return fail(code);
  }

 private:
  std::unique_ptr<File> target_;
  std::u16string name_;
  std::string error_;
  bool failedWrite_ = false;
};

}  // namespace zq::testing
