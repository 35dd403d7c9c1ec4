#include "core/machine.h"

#include "core/host_file.h"
#include "core/little_endian.h"
#include "core/snapshot_service.h"
#include "core/text.h"

namespace zq {

std::u16string RegValue::text() const { return utf16leText(data); }

RegValue RegValue::fromText(std::u16string name, std::u16string_view text, uint32_t type) {
  RegValue v;
  v.name = std::move(name);
  v.type = type;
  v.data.reserve(text.size() * 2 + 2);
  appendUtf16le(v.data, text);
  appendU16LE(v.data, 0);
  return v;
}

RegValue RegValue::fromDword(std::u16string name, uint32_t value) {
  RegValue v;
  v.name = std::move(name);
  v.type = kRegDword;
  appendU32LE(v.data, value);
  return v;
}

std::unique_ptr<SnapshotService> Machine::snapshotService() { return nullptr; }

namespace {

// The machine in force before the program chooses one: it has nothing and
// answers every question with "not there".
class EmptyMachine final : public Machine {
 public:
  bool readValue(RegRoot, std::u16string_view, std::u16string_view, RegValue&) override {
    return false;
  }
  bool writeValue(RegRoot, std::u16string_view key, const RegValue&, std::string* error) override {
    return none(key, error);
  }
  bool deleteValue(RegRoot, std::u16string_view key, std::u16string_view,
                   std::string* error) override {
    return none(key, error);
  }
  bool deleteKey(RegRoot, std::u16string_view key, std::string* error) override {
    return none(key, error);
  }
  bool keyExists(RegRoot, std::u16string_view) override { return false; }
  std::vector<std::u16string> subkeyNames(RegRoot, std::u16string_view) override { return {}; }
  std::vector<std::u16string> valueNames(RegRoot, std::u16string_view) override { return {}; }
  std::string hostPath(std::u16string_view) override { return {}; }
  std::u16string windowsPath(std::string_view) override { return {}; }
  std::vector<DriveInfo> drives() override { return {}; }
  uint32_t logicalDriveMask() override { return 0; }
  std::unique_ptr<File> openFile(std::u16string_view path, OpenMode, std::string* error) override {
    none(path, error);
    return nullptr;
  }
  bool fileInfo(std::u16string_view path, FileInfo&, std::string* error) override {
    return none(path, error);
  }
  bool listFolder(std::u16string_view path, std::vector<FolderEntry>& out,
                  std::string* error) override {
    out.clear();
    return none(path, error);
  }
  bool createFolder(std::u16string_view path, std::string* error) override {
    return none(path, error);
  }
  bool removeFolder(std::u16string_view path, std::string* error) override {
    return none(path, error);
  }
  bool deleteFile(std::u16string_view path, std::string* error) override {
    return none(path, error);
  }
  bool moveFile(std::u16string_view from, std::u16string_view, std::string* error) override {
    return none(from, error);
  }
  bool flushFolder(std::u16string_view path, std::string* error) override {
    return none(path, error);
  }
  bool setAttributes(std::u16string_view path, uint32_t, std::string* error) override {
    return none(path, error);
  }
  bool setTimes(std::u16string_view path, uint64_t, uint64_t, uint64_t,
                std::string* error) override {
    return none(path, error);
  }
  WindowsVersion version() override { return {}; }
  std::u16string computerName() override { return {}; }
  std::u16string userName() override { return {}; }
  uint32_t ansiCodePage() override { return 1252; }
  std::u16string specialFolder(SpecialFolder) override { return {}; }
  std::u16string environmentVariable(std::u16string_view) override { return {}; }
  std::u16string expandEnvironment(std::u16string_view text) override {
    return std::u16string(text);
  }
  bool isServiceRunning(std::u16string_view) override { return false; }
  bool startService(std::u16string_view name, std::string* error) override {
    return none(name, error);
  }
  bool openDocument(std::u16string_view) override { return false; }

 private:
  static bool none(std::u16string_view what, std::string* error) {
    setMachineError(error, what, kErrNoMachine);
    return false;
  }
};

EmptyMachine& emptyMachine() {
  static EmptyMachine machine;
  return machine;
}

std::unique_ptr<Machine>& ownedMachine() {
  static std::unique_ptr<Machine> owned;
  return owned;
}

Machine*& current() {
  static Machine* machine = &emptyMachine();
  return machine;
}

}  // namespace

namespace {

// Hands out the entries of a folder listed at once.
class ListedFolderReader final : public FolderReader {
 public:
  explicit ListedFolderReader(std::vector<FolderEntry> entries) : entries_(std::move(entries)) {}
  bool next(FolderEntry& out) override {
    if (next_ >= entries_.size()) return false;
    out = std::move(entries_[next_++]);
    return true;
  }

 private:
  std::vector<FolderEntry> entries_;
  size_t next_ = 0;
};

}  // namespace

std::unique_ptr<FolderReader> Machine::readFolder(std::u16string_view path, std::string* error) {
  std::vector<FolderEntry> entries;
  if (!listFolder(path, entries, error)) return nullptr;
  return std::make_unique<ListedFolderReader>(std::move(entries));
}

std::vector<BrokenLink> Machine::brokenLinks(std::u16string_view) { return {}; }

void setMachineError(std::string* error, std::u16string_view what, int code) {
  if (error) *error = wideToUtf8(what) + ": " + hostErrorText(code);
}

std::string reasonAlone(std::string_view error) {
  const size_t colon = error.rfind(": ");
  return std::string(colon == std::string_view::npos ? error : error.substr(colon + 2));
}

Machine& currentMachine() { return *current(); }

ScopedMachine::ScopedMachine(Machine& machine) : previous_(current()) { current() = &machine; }

ScopedMachine::~ScopedMachine() { current() = previous_; }

void setCurrentMachine(std::unique_ptr<Machine> machine) {
  ownedMachine() = std::move(machine);
  current() = ownedMachine() ? ownedMachine().get() : &emptyMachine();
}

}  // namespace zq
