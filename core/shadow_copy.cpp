#include "core/shadow_copy.h"

#include <chrono>
#include <thread>

#include "core/files.h"
#include "core/machine.h"
#include "core/system_helpers.h"
#include "core/text.h"

namespace zq {
namespace {

constexpr int kPollMilliseconds = 300;
constexpr int kPolls = 401;  // offsets 0 to 120000 ms

void sleepFor(int milliseconds) {
  std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

}  // namespace

TShadowCopy::TShadowCopy(std::function<void(int)> sleep)
    : sleep_(sleep ? std::move(sleep) : std::function<void(int)>(sleepFor)) {}

TShadowCopy::~TShadowCopy() {
  if (active_ && components_) {
    std::unique_ptr<SnapshotOperation> done = components_->backupComplete();
    if (done) waitAsync(done.get());
  }
  // Releasing the components removes the snapshots.
  components_.reset();
}

bool TShadowCopy::waitAsync(SnapshotOperation* operation) {
  for (int poll = 0; poll < kPolls; ++poll) {
    SnapshotStatus status = SnapshotStatus::Pending;
    if (!operation->queryStatus(status)) return false;
    if (status == SnapshotStatus::Finished) return true;
    if (status != SnapshotStatus::Pending) return false;
    if (poll + 1 < kPolls) sleep_(kPollMilliseconds);
  }
  return false;
}

bool TShadowCopy::initializeSnapshot() {
  active_ = false;
  snapshotIds_.clear();
  volumes_.clear();
  devices_.clear();
  if (!isWindowsXP() && !isNewerThanXP()) return false;
  components_ = currentMachine().snapshotService();
  if (!components_) return false;
  if (!components_->initializeForBackup()) {
    components_.reset();
    return false;
  }
  std::unique_ptr<SnapshotOperation> gather = components_->gatherWriterMetadata();
  if (!gather || !waitAsync(gather.get()) || !components_->startSnapshotSet()) {
    components_.reset();
    return false;
  }
  active_ = true;
  return true;
}

bool TShadowCopy::addVolume(std::u16string_view root) {
  if (!active_ || root.size() < 2) return false;
  if (!isNtfsVolume(std::u16string(root.substr(0, 2)))) return false;
  if (snapshotIds_.size() >= kMaxVolumes) return false;
  uint64_t id = 0;
  if (!components_->addToSnapshotSet(root, id)) return false;
  volumes_.emplace_back(root);
  snapshotIds_.push_back(id);
  return true;
}

bool TShadowCopy::createSnapshots() {
  if (!active_ || volumes_.empty()) return false;
  std::unique_ptr<SnapshotOperation> prepare = components_->prepareForBackup();
  if (!prepare || !waitAsync(prepare.get())) return false;
  std::unique_ptr<SnapshotOperation> take = components_->doSnapshotSet();
  if (!take || !waitAsync(take.get())) return false;
  devices_.clear();
  for (const uint64_t id : snapshotIds_) {
    std::u16string device;
    if (!components_->snapshotDevice(id, device)) device.clear();
    devices_.push_back(device);
  }
  return true;
}

bool TShadowCopy::translatePath(std::u16string_view path, std::u16string& out) const {
  if (path.size() < 2) return false;
  std::u16string root(path.substr(0, 2));
  root += u'\\';
  if (root[1] != u':') return false;
  const std::u16string lowered = wideLower(root);
  for (size_t i = 0; i < volumes_.size() && i < devices_.size(); ++i) {
    if (wideLower(volumes_[i]) != lowered) continue;
    if (devices_[i].empty()) return false;
    out = devices_[i] + std::u16string(path.substr(2));
    return true;
  }
  return false;
}

}  // namespace zq
