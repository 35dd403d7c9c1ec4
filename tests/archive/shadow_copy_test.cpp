// Shadow copies: the snapshot set's rules over a scripted snapshot service
// (volumes, limits, the waits for the service's operations, path
// translation), the run's steps and texts, a run that reads through the
// snapshot, and a real snapshot on an XFS or btrfs image where the machine
// lets a test mount one.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <unistd.h>

#include <filesystem>
#include <map>

#include "archive/backup_run.h"
#include "archive/shadow_copy_steps.h"
#include "backup_test_support.h"
#include "core/machine_wrapper.h"
#include "core/prefix_snapshots.h"
#include "core/shadow_copy.h"
#include "testing/recording_view.h"
#include "testing/run_program.h"

namespace zq {
namespace {

namespace fs = std::filesystem;
using testing::readArchive;
using testing::ReadBack;
using testing::readHost;

// An operation that is pending for a number of polls, then ends as told.
class ScriptedOperation : public SnapshotOperation {
 public:
  ScriptedOperation(int pending, SnapshotStatus end, bool queryFails)
      : pending_(pending), end_(end), queryFails_(queryFails) {}
  bool queryStatus(SnapshotStatus& status) override {
    if (queryFails_) return false;
    status = pending_-- > 0 ? SnapshotStatus::Pending : end_;
    return true;
  }

 private:
  int pending_;
  SnapshotStatus end_;
  bool queryFails_;
};

// What the scripted service does; shared with the test after the shadow
// copy has taken the service.
struct Script {
  bool initialize = true, start = true, refuseAdd = false;
  // Per operation: "gather", "prepare", "take", "complete".
  std::map<std::string, SnapshotStatus> ends;
  std::map<std::string, int> pending;
  std::set<std::string> callFails, queryFails;
  std::map<std::u16string, std::u16string> devices;  // volume root -> device ("" none)
  std::vector<std::string> calls;
  bool released = false;
};

class ScriptedService : public SnapshotService {
 public:
  explicit ScriptedService(Script& script) : s_(script) {}
  ~ScriptedService() override { s_.released = true; }
  bool initializeForBackup() override {
    s_.calls.push_back("initialize");
    return s_.initialize;
  }
  std::unique_ptr<SnapshotOperation> gatherWriterMetadata() override { return op("gather"); }
  bool startSnapshotSet() override {
    s_.calls.push_back("start");
    return s_.start;
  }
  bool addToSnapshotSet(std::u16string_view root, uint64_t& id) override {
    s_.calls.push_back("add " + wideToUtf8(root));
    id = roots_.size() + 100;
    roots_.emplace_back(root);
    return !s_.refuseAdd;
  }
  std::unique_ptr<SnapshotOperation> prepareForBackup() override { return op("prepare"); }
  std::unique_ptr<SnapshotOperation> doSnapshotSet() override { return op("take"); }
  bool snapshotDevice(uint64_t id, std::u16string& device) override {
    const auto found = s_.devices.find(roots_.at(id - 100));
    if (found == s_.devices.end() || found->second.empty()) return false;
    device = found->second;
    return true;
  }
  std::unique_ptr<SnapshotOperation> backupComplete() override { return op("complete"); }

 private:
  std::unique_ptr<SnapshotOperation> op(const std::string& name) {
    s_.calls.push_back(name);
    if (s_.callFails.count(name)) return nullptr;
    const auto end = s_.ends.find(name);
    return std::make_unique<ScriptedOperation>(
        s_.pending[name], end == s_.ends.end() ? SnapshotStatus::Finished : end->second,
        s_.queryFails.count(name) > 0);
  }
  Script& s_;
  std::vector<std::u16string> roots_;
};

// The sample computer (C: and D: fixed NTFS, E: a CD, Z: the host root)
// with a scripted snapshot service, or none.
class ScriptedMachine : public MachineWrapper {
 public:
  using MachineWrapper::MachineWrapper;
  std::unique_ptr<SnapshotService> snapshotService() override {
    if (!script) return nullptr;
    return std::make_unique<ScriptedService>(*script);
  }
  bool isServiceRunning(std::u16string_view name) override {
    return name == u"VSS" && vssRunning;
  }
  bool startService(std::u16string_view name, std::string*) override {
    started.emplace_back(name);
    vssRunning = true;
    return true;
  }
  std::vector<DriveInfo> drives() override {
    std::vector<DriveInfo> out = target().drives();
    for (DriveInfo& d : out) {
      if (d.letter == u'D' && dIsFat) d.fileSystem = u"FAT32";
    }
    return out;
  }
  Script* script = nullptr;
  bool vssRunning = true;
  bool dIsFat = false;
  std::vector<std::u16string> started;
};

class ShadowCopyTest : public testing::SampleComputer {
 protected:
  void SetUp() override {
    SampleComputer::SetUp();
    scripted_ = std::make_unique<ScriptedMachine>(*machine_);
    scripted_->script = &script_;
    scope_ = std::make_unique<ScopedMachine>(*scripted_);
  }
  void TearDown() override {
    scope_.reset();
    scripted_.reset();
    SampleComputer::TearDown();
  }

  Script script_;
  std::unique_ptr<ScriptedMachine> scripted_;
  std::unique_ptr<ScopedMachine> scope_;
  int slept_ = 0;
  std::function<void(int)> sleep_ = [this](int ms) { slept_ += ms; };
};

TEST_F(ShadowCopyTest, VolumesOnlyNtfsAndAtMostSixtyFour) {
  scripted_->dIsFat = true;
  TShadowCopy shadow(sleep_);
  EXPECT_FALSE(shadow.addVolume(u"C:\\"));  // before initialisation
  ASSERT_TRUE(shadow.initializeSnapshot());
  EXPECT_TRUE(shadow.addVolume(u"C:\\"));
  EXPECT_FALSE(shadow.addVolume(u"D:\\"));  // FAT
  EXPECT_FALSE(shadow.addVolume(u"E:\\"));  // a CD
  EXPECT_FALSE(shadow.addVolume(u"Q:\\"));  // not there
  for (int i = 1; i < 64; ++i) EXPECT_TRUE(shadow.addVolume(u"Z:\\")) << i;
  EXPECT_FALSE(shadow.addVolume(u"Z:\\"));  // the 65th
  EXPECT_EQ(shadow.volumes().size(), 64u);
  EXPECT_EQ(std::count(script_.calls.begin(), script_.calls.end(), "add D:\\"), 0);
  script_.refuseAdd = true;
  TShadowCopy refused(sleep_);
  ASSERT_TRUE(refused.initializeSnapshot());
  EXPECT_FALSE(refused.addVolume(u"C:\\"));
  EXPECT_TRUE(refused.volumes().empty());
  EXPECT_FALSE(refused.createSnapshots());  // nothing to take
}

TEST_F(ShadowCopyTest, TranslatesPathsOfVolumesWithADevice) {
  script_.devices = {{u"C:\\", u"\\\\?\\GLOBALROOT\\Device\\HarddiskVolumeShadowCopy7"},
                     {u"D:\\", u""}};
  TShadowCopy shadow(sleep_);
  ASSERT_TRUE(shadow.initializeSnapshot());
  ASSERT_TRUE(shadow.addVolume(u"C:\\"));
  ASSERT_TRUE(shadow.addVolume(u"D:\\"));
  ASSERT_TRUE(shadow.createSnapshots());
  struct Case {
    std::u16string path;
    bool translated;
    std::u16string want;
  };
  const Case cases[] = {
      {u"C:\\Mail\\inbox.dbx", true,
       u"\\\\?\\GLOBALROOT\\Device\\HarddiskVolumeShadowCopy7\\Mail\\inbox.dbx"},
      {u"c:\\data\\file.txt", true,
       u"\\\\?\\GLOBALROOT\\Device\\HarddiskVolumeShadowCopy7\\data\\file.txt"},
      {u"D:\\Archive\\x.doc", false, u""},  // no device name: read live
      {u"Z:\\etc\\hosts", false, u""},      // not in the set
      {u"\\\\server\\share\\file", false, u""},
      {u"C", false, u""},
      {u"", false, u""},
  };
  for (const Case& c : cases) {
    std::u16string out;
    EXPECT_EQ(shadow.translatePath(c.path, out), c.translated) << wideToUtf8(c.path);
    EXPECT_EQ(out, c.want) << wideToUtf8(c.path);
  }
}

TEST_F(ShadowCopyTest, WaitsForTheServiceAndChecksWhatItDid) {
  struct Case {
    const char* what;
    std::function<void(Script&)> change;
    bool initialized, taken;
    int slept;
  };
  const Case cases[] = {
      {"all well, each step a while", [](Script& s) { s.pending = {{"gather", 2}, {"take", 3}}; },
       true, true, 1500},
      {"no service", [](Script& s) { s.initialize = false; }, false, false, 0},
      {"set not started", [](Script& s) { s.start = false; }, false, false, 0},
      {"metadata refused", [](Script& s) { s.callFails = {"gather"}; }, false, false, 0},
      {"metadata failed", [](Script& s) { s.ends["gather"] = SnapshotStatus::Failed; }, false,
       false, 0},
      {"prepare cancelled", [](Script& s) { s.ends["prepare"] = SnapshotStatus::Cancelled; },
       true, false, 0},
      {"snapshot set failed", [](Script& s) { s.ends["take"] = SnapshotStatus::Failed; }, true,
       false, 0},
      {"status not known", [](Script& s) { s.queryFails = {"take"}; }, true, false, 0},
      {"never ends: two minutes", [](Script& s) { s.pending["take"] = 100000; }, true, false,
       120000},
  };
  for (const Case& c : cases) {
    script_ = Script{};
    c.change(script_);
    slept_ = 0;
    {
      TShadowCopy shadow(sleep_);
      EXPECT_EQ(shadow.initializeSnapshot(), c.initialized) << c.what;
      if (c.initialized) {
        ASSERT_TRUE(shadow.addVolume(u"C:\\")) << c.what;
        EXPECT_EQ(shadow.createSnapshots(), c.taken) << c.what;
      }
      EXPECT_EQ(slept_, c.slept) << c.what;
    }
    EXPECT_TRUE(script_.released || !c.initialized) << c.what;
    // The backup is completed only by a set that was started.
    EXPECT_EQ(script_.calls.back() == "complete", c.initialized) << c.what;
  }
  // No service at all.
  scripted_->script = nullptr;
  TShadowCopy none(sleep_);
  EXPECT_FALSE(none.initializeSnapshot());
}

TEST_F(ShadowCopyTest, RunStepsTellWhatHappened) {
  const std::u16string device = u"\\\\?\\GLOBALROOT\\Device\\HarddiskVolumeShadowCopy1";
  struct Case {
    const char* what;
    std::u16string archive;
    bool service, vssRunning;
    std::function<void(Script&)> change;
    std::vector<std::u16string> texts;
    std::vector<std::string> added;
    bool active;
  };
  const std::vector<std::u16string> good = {
      u"Initializing Shadow Copy...", u"Gathering drive information for Shadow Copy...",
      u"Performing Shadow Copy... (this may take a few minutes)",
      u"Shadow Copy generated successfully..."};
  const Case cases[] = {
      {"archive on D: is left out", u"D:\\Backups\\Home.exe", true, true, {}, good,
       {"add C:\\", "add Z:\\"}, true},
      {"archive on the Windows drive", u"C:\\Backups\\Home.exe", true, true, {}, good,
       {"add C:\\", "add D:\\", "add Z:\\"}, true},
      {"FTP: no archive drive", u"", true, true, {}, good, {"add C:\\", "add D:\\", "add Z:\\"},
       true},
      {"service started first", u"D:\\x.exe", true, false, {},
       {u"Starting Volume Shadow Copy service on this system...", good[0], good[1], good[2],
        good[3]},
       {"add C:\\", "add Z:\\"}, true},
      {"no snapshot service", u"D:\\x.exe", false, true, {},
       {u"Initializing Shadow Copy...", u"Could not initialize Shadow Copy."}, {}, false},
      {"the set fails", u"D:\\x.exe", true, true,
       [](Script& s) { s.ends["take"] = SnapshotStatus::Failed; },
       {good[0], good[1], good[2], u"Shadow Copy failed."}, {"add C:\\", "add Z:\\"}, false},
      {"every volume refused", u"D:\\x.exe", true, true, [](Script& s) { s.refuseAdd = true; },
       {good[0], good[1], good[2], u"Shadow Copy failed."}, {"add C:\\", "add Z:\\"}, false},
  };
  for (const Case& c : cases) {
    script_ = Script{};
    script_.devices = {{u"C:\\", device}};
    if (c.change) c.change(script_);
    scripted_->script = c.service ? &script_ : nullptr;
    scripted_->vssRunning = c.vssRunning;
    RecordingView view;
    const std::unique_ptr<TShadowCopy> shadow = takeShadowCopy(view, c.archive, sleep_);
    EXPECT_EQ(view.texts(RecordingView::Kind::ProgressText), c.texts) << c.what;
    std::vector<std::string> added;
    for (const std::string& call : script_.calls) {
      if (call.starts_with("add ")) added.push_back(call);
    }
    EXPECT_EQ(added, c.added) << c.what;
    EXPECT_EQ(shadow != nullptr, c.active) << c.what;
    // A failed set is released at once.
    EXPECT_EQ(script_.released, c.service && !c.active) << c.what;
  }
}

// A run with the option on stores what the snapshot holds; files the
// snapshot does not hold are read live.
TEST_F(ShadowCopyTest, RunReadsFilesThroughTheSnapshot) {
  put(u"C:\\users\\alice\\Documents\\Notes.txt", "live, longer than before");
  put(u"C:\\users\\alice\\Documents\\New.txt", "only live");
  put(u"C:\\Snapshot\\users\\alice\\Documents\\Notes.txt", "as it was");
  script_.devices = {{u"C:\\", u"C:\\Snapshot"}};
  for (const bool option : {true, false}) {
    script_.released = false;
    BackupJob job;
    job.archivePath = u"D:\\Home.exe";
    job.stubPath = stubPath_;
    job.shadowCopy = option;
    job.sleep = sleep_;
    job.selection[12] = true;  // My Documents
    job.collectors = {{"My Documents", [](Entries& e) {
                         return e.addFile(u"C:\\users\\alice\\Documents\\Notes.txt", u"", "main",
                                          "My Documents") &&
                                e.addFile(u"C:\\users\\alice\\Documents\\New.txt", u"", "main",
                                          "My Documents");
                       }}};
    RecordingView view;
    const BackupResult r = runBackup(job, view);
    ASSERT_TRUE(r.succeeded) << r.problem;
    const ReadBack back = readArchive(host(u"D:\\Home.exe"));
    ASSERT_TRUE(back.ok) << back.why;
    ASSERT_EQ(back.files.size(), 2u);
    EXPECT_EQ(back.files[0].bytes, option ? "as it was" : "live, longer than before");
    EXPECT_EQ(back.files[0].record.filesize, static_cast<int64_t>(back.files[0].bytes.size()));
    EXPECT_EQ(back.files[1].bytes, "only live");
    EXPECT_EQ(script_.released, option);
  }
}

// ------------------------------------------------------------ a real snapshot

// A small XFS (else btrfs) file system in an image file, mounted for the
// test; `skip` says why when this machine cannot do it.
class MountedImage {
 public:
  explicit MountedImage(const std::string& folder)
      : image_(folder + "/fs.img"), mount_(folder + "/mnt") {
    if (geteuid() != 0) {
      skip = "mounting an image needs root";
      return;
    }
    fs::create_directories(mount_);
    for (const char* mkfs : {"/usr/sbin/mkfs.xfs", "/sbin/mkfs.xfs", "/usr/sbin/mkfs.btrfs",
                             "/sbin/mkfs.btrfs", "/usr/bin/mkfs.btrfs"}) {
      if (!fs::exists(mkfs)) continue;
      { std::ofstream(image_).close(); }
      fs::resize_file(image_, 320u << 20);
      const ProgramRun made = runProgram({mkfs, "-q", "-f", image_});
      if (made.exitCode != 0) {
        skip = std::string(mkfs) + " failed: " + made.err;
        continue;
      }
      const ProgramRun mounted = runProgram({"/bin/mount", "-o", "loop", image_, mount_});
      if (mounted.exitCode == 0) {
        skip.clear();
        ok = true;
        return;
      }
      skip = "cannot mount a loop device here: " + mounted.err;
      return;
    }
    if (skip.empty()) skip = "neither mkfs.xfs nor mkfs.btrfs is installed";
  }
  ~MountedImage() {
    if (ok) runProgram({"/bin/umount", mount_});
    fs::remove(image_);
  }
  const std::string& folder() const { return mount_; }

  bool ok = false;
  std::string skip;

 private:
  std::string image_, mount_;
};

TEST(RealSnapshot, FileRewrittenDuringTheRunIsArchivedAsItWas) {
  ScratchDir scratch("zq-snapshot");
  MountedImage image(scratch.path());
  if (!image.ok) GTEST_SKIP() << image.skip;

  const std::string prefix = image.folder() + "/pc";
  std::string error;
  ASSERT_TRUE(buildSampleMachine({}, prefix, error)) << error;
  std::unique_ptr<PrefixMachine> machine = PrefixMachine::open(prefix, error);
  ASSERT_TRUE(machine) << error;
  ScopedMachine scope(*machine);
  const std::u16string mailbox = u"C:\\users\\alice\\Documents\\Mailbox.mbx";
  const std::string mailboxHost = machine->hostPath(mailbox);
  testing::writeHost(mailboxHost, std::string(100000, 'a'));
  const std::string stub = scratch.sub("stub.dat");
  testing::writeHost(stub, "MZ stub");

  // A stale snapshot of a run that was killed goes at the next start.
  fs::create_directories(prefix + "/.zq-snapshots/C-killed");
  testing::writeHost(prefix + "/.zq-snapshots/C-killed.lock", "");

  BackupJob job;
  job.archivePath = u"D:\\Home.exe";
  job.stubPath = stub;
  job.shadowCopy = true;
  job.sleep = [](int) {};
  job.selection[12] = true;
  // Another program rewrites the mailbox after the snapshot was taken.
  job.collectors = {{"My Documents", [&](Entries& e) {
                       testing::writeHost(mailboxHost, "rewritten");
                       return e.addFile(mailbox, u"", "main", "My Documents");
                     }}};
  RecordingView view;
  const BackupResult r = runBackup(job, view);
  ASSERT_TRUE(r.succeeded) << r.problem;
  const auto texts = view.texts(RecordingView::Kind::ProgressText);
  EXPECT_NE(std::find(texts.begin(), texts.end(), u"Shadow Copy generated successfully..."),
            texts.end());
  const ReadBack back = readArchive(machine->hostPath(u"D:\\Home.exe"));
  ASSERT_TRUE(back.ok) << back.why;
  ASSERT_EQ(back.files.size(), 1u);
  EXPECT_EQ(back.files[0].bytes, std::string(100000, 'a'));
  // Nothing is left behind, the stale snapshot included.
  EXPECT_TRUE(fs::is_empty(prefix + "/.zq-snapshots"));
}

}  // namespace
}  // namespace zq
