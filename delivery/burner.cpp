#include "delivery/burner.h"

#include <signal.h>

#include <algorithm>

namespace zq {
namespace {

bool isPseudoDrive(const std::string& name) {
  return name.size() > kPseudoDrivePrefix.size() && name.rfind(kPseudoDrivePrefix, 0) == 0;
}

// Failures end the tool at once; its start-up files are not read, so the
// user's own settings for it cannot change what we write.
const std::vector<std::string> kCommonStart = {"-no_rc", "-abort_on", "FAILURE"};

}  // namespace

std::string driveAddress(const std::string& fullName) {
  if (isPseudoDrive(fullName)) return fullName;
  return fullName.substr(0, fullName.find(','));
}

std::vector<std::string> writeArguments(const WriteSettings& s, bool measure) {
  std::vector<std::string> args = kCommonStart;
  // Joliet names for Windows, long ones allowed; a file of the same name in
  // the earlier session is replaced; the medium stays open for later
  // sessions.
  for (const char* a : {"-joliet", "on", "-compliance", "joliet_long_names", "-overwrite", "on"}) {
    args.emplace_back(a);
  }
  args.insert(args.end(), {s.importLastSession ? "-dev" : "-outdev", s.address});
  args.insert(args.end(), {"-close", "off"});
  // An image file is written as fast as it goes (the tool would slow it to
  // the speed asked for).
  if (s.writeSpeed > 0 && !isPseudoDrive(s.address)) {
    args.insert(args.end(), {"-speed", std::to_string(s.writeSpeed) + "k"});
  }
  for (const ImageFile& f : s.files) args.insert(args.end(), {"-map", f.hostPath, "/" + f.name});
  if (measure) {
    args.insert(args.end(), {"-print_size", "-tell_media_space", "-rollback_end"});
  } else if (s.ejectAfterWrite && !isPseudoDrive(s.address)) {
    args.insert(args.end(), {"-commit_eject", "all"});
  } else {
    args.emplace_back("-commit");
  }
  return args;
}

DiscBurner::DiscBurner(EventLoop& loop, std::string program)
    : loop_(loop), program_(std::move(program)) {}

DiscBurner::~DiscBurner() = default;

std::vector<std::string> DiscBurner::tool(std::vector<std::string> args) const {
  args.insert(args.begin(), program_);
  return args;
}

bool DiscBurner::initialize() {
  std::vector<std::string> pseudo;
  for (const std::string& d : devices_) {
    if (isPseudoDrive(d)) pseudo.push_back(d);
  }
  devices_.clear();
  lines_.clear();
  std::vector<std::string> args = kCommonStart;
  args.push_back("-devices");
  const ProcessEnd end = BurnerProcess::runToEnd(loop_, tool(args), lines_);
  // "No drives found" ends the scan with a problem, yet the tool works.
  initialized_ = end.started && end.signal == 0 && end.exitCode >= 0;
  if (initialized_) {
    for (const DriveAddress& d : parseDriveList(lines_)) {
      std::string shown = d.vendor;
      if (!d.product.empty()) shown += (shown.empty() ? "" : " ") + d.product;
      if (shown.empty()) shown = d.address;
      devices_.push_back(d.address + "," + shown);
    }
  }
  devices_.insert(devices_.end(), pseudo.begin(), pseudo.end());
  return initialized_;
}

void DiscBurner::addPseudoDrive(const std::string& fullName) {
  if (!isPseudoDrive(fullName)) return;
  if (std::find(devices_.begin(), devices_.end(), fullName) == devices_.end()) {
    devices_.push_back(fullName);
  }
}

bool DiscBurner::selectDevice(const std::string& fullName) {
  selected_.clear();
  disc_ = DiscInfo{};
  if (!initialized_ || std::find(devices_.begin(), devices_.end(), fullName) == devices_.end()) {
    return false;
  }
  lines_.clear();
  std::vector<std::string> args = kCommonStart;
  args.insert(args.end(), {"-outdev", driveAddress(fullName), "-list_speeds", "-tell_media_space"});
  const ProcessEnd end = BurnerProcess::runToEnd(loop_, tool(args), lines_);
  // A drive without a medium may end the query with a complaint; what it
  // said about itself still counts.
  const bool answered = std::any_of(lines_.begin(), lines_.end(), [](const std::string& line) {
    return line.rfind("Drive current", 0) == 0;
  });
  if (!end.started || (end.exitCode != 0 && !answered)) return false;
  disc_ = parseDiscInfo(lines_);
  selected_ = fullName;
  write_.address = driveAddress(fullName);
  return true;
}

bool DiscBurner::startErase(std::function<void(bool withError)> done) {
  if (selected_.empty() || busy()) return false;
  std::vector<std::string> args = kCommonStart;
  args.insert(args.end(), {"-outdev", write_.address});
  if (write_.writeSpeed > 0) {
    args.insert(args.end(), {"-speed", std::to_string(write_.writeSpeed) + "k"});
  }
  // Used rewritable media are blanked quickly, unformatted ones that need
  // it are formatted, blank ones are left alone.
  args.insert(args.end(), {"-blank", "as_needed"});
  lines_.clear();
  aborted_ = false;
  process_ = std::make_unique<BurnerProcess>(loop_);
  return process_->start(
      tool(args), [this](const std::string& line) { lines_.push_back(line); },
      [this, done](const ProcessEnd& end) {
        if (aborted_) return;
        if (done) done(end.exitCode != 0);
      });
}

void DiscBurner::newImage() {
  write_.files.clear();
  imageSectors_ = 0;
  bytesWritten_ = 0;
}

void DiscBurner::addFile(const std::string& hostPath, const std::string& name) {
  write_.files.push_back({hostPath, name});
}

bool DiscBurner::prepareImage(std::string* problem) {
  auto fail = [problem](std::string why) {
    if (problem) *problem = std::move(why);
    return false;
  };
  if (selected_.empty()) return fail("no drive selected");
  if (busy()) return fail("the drive is still busy");
  lines_.clear();
  const ProcessEnd end = BurnerProcess::runToEnd(loop_, tool(writeArguments(write_, true)), lines_);
  if (!end.started) return fail(end.startProblem);
  const int64_t size = parseImageSize(lines_);
  if (end.exitCode != 0 || size < 0) {
    const std::string why = problemText(lines_);
    return fail(why.empty() ? "the image could not be built" : why);
  }
  const int64_t space = parseDiscInfo(lines_).freeSectors;
  if (space >= 0 && size > space) {
    return fail("the image needs " + std::to_string(size) + " sectors, the medium has " +
                std::to_string(space));
  }
  imageSectors_ = size;
  return true;
}

bool DiscBurner::startWriting(std::function<void(const std::string& error)> done,
                              std::function<void()> finalizing) {
  if (selected_.empty() || busy() || imageSectors_ <= 0) return false;
  lines_.clear();
  bytesWritten_ = 0;
  aborted_ = false;
  process_ = std::make_unique<BurnerProcess>(loop_);
  return process_->start(
      tool(writeArguments(write_, false)),
      [this, finalizing](const std::string& line) {
        lines_.push_back(line);
        if (std::optional<int64_t> sectors = parseWrittenSectors(line)) {
          bytesWritten_ = *sectors * 2048;
        } else if (isFinalizingLine(line) && !aborted_ && finalizing) {
          finalizing();
        }
      },
      [this, done](const ProcessEnd& end) {
        if (aborted_) return;
        std::string error;
        if (end.exitCode != 0) {
          error = problemText(lines_);
          if (error.empty()) {
            error = end.signal != 0
                        ? "The writer was stopped."
                        : "The writer ended with status " + std::to_string(end.exitCode) + ".";
          }
        } else {
          bytesWritten_ = imageSectors_ * 2048;
        }
        if (done) done(error);
      });
}

void DiscBurner::abortWriting() {
  if (!busy()) return;
  aborted_ = true;
  process_->signal(SIGINT);
}

void DiscBurner::killNow() {
  if (busy()) process_->signal(SIGKILL);
}

}  // namespace zq
