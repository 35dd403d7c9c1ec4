#include "delivery/disc_burn.h"

#include <cmath>

#include "core/codepage.h"
#include "core/files.h"
#include "core/machine.h"
#include "core/paths.h"
#include "core/text.h"
#include "delivery/disc_lists.h"

namespace zq {
namespace {

constexpr auto kWaitStep = std::chrono::milliseconds(50);
constexpr auto kProgressInterval = std::chrono::milliseconds(500);
// How long an interrupted writer is given to leave the drive in order.
constexpr auto kAbortGrace = std::chrono::seconds(30);

class DiscStep {
 public:
  DiscStep(DiscBurner& burner, const DiscBurnRequest& request, ProgressView& view)
      : burner_(burner), request_(request), view_(view), loop_(burner.loop()) {}

  ~DiscStep() { stopTimer(); }

  DiscOutcome run() {
    view_.setInfoText(u"");
    if (!burner_.selectDevice(request_.device)) {
      return fail(std::u16string(kBurnStartFailedText),
                  "the writer " + request_.device + " could not be asked for its medium");
    }
    burner_.newImage();
    view_.setProgressBar(0);
    view_.setProgressText(u"Preparing to burn archive to CD/DVD...");
    const int s = request_.speedFactor;
    const bool cd = burner_.disc().cdFamily();

    switch (discPreparation(burner_.disc().erasable(), request_.eraseDisc)) {
      case DiscPreparation::Erase:
        if (!erase(eraseSpeed(s, cd))) return cancelledOutcome();
        break;
      case DiscPreparation::ImportLastSession:
        burner_.setImportLastSession(true);
        break;
      case DiscPreparation::NewSession:
        burner_.setImportLastSession(false);
        break;
    }

    const std::string autorun = writeAutorun();
    burner_.addFile(request_.archiveHostPath, wideToUtf8(request_.archiveName));
    if (!request_.companionHostPath.empty()) {
      burner_.addFile(request_.companionHostPath, wideToUtf8(request_.companionName));
    }
    // Only the file this run wrote: one left by an earlier run may name
    // another archive.
    if (!autorun.empty()) burner_.addFile(autorun, "autorun.inf");
    burner_.setWriteSpeed(writeSpeed(s, cd));
    burner_.setEjectAfterWrite(request_.eject);

    view_.setProgressText(u"Burning archive to CD/DVD...");
    view_.pump();
    startTimer();
    std::string why;
    if (!burner_.prepareImage(&why) || !startWriting(why)) {
      stopTimer();
      return fail(std::u16string(kBurnStartFailedText), why);
    }
    waitFor([this] { return burnDone_; });
    if (!burnDone_) {
      abort();
      return cancelledOutcome();
    }
    if (!writeError_.empty()) return fail(utf8ToWide(writeError_), writeError_);
    view_.setProgressBar(100);
    DiscOutcome out;
    out.succeeded = true;
    return out;
  }

 private:
  // The quick erase; false when Cancel came first (the erase is then
  // stopped before anything else touches the drive).
  bool erase(int64_t speed) {
    view_.pump();
    bool eraseDone = false;
    burner_.setWriteSpeed(speed);
    // The result is not looked at: a failed erase shows when writing.
    if (!burner_.startErase([&eraseDone](bool) { eraseDone = true; })) return !view_.cancelled();
    waitFor([&eraseDone] { return eraseDone; });
    if (eraseDone) return true;
    abort();
    return false;
  }

  bool startWriting(std::string& why) {
    const bool started = burner_.startWriting(
        [this](const std::string& error) {
          stopTimer();
          burnDone_ = true;
          writeError_ = error;
        },
        [this] { view_.setProgressText(u"Finalizing CD/DVD..."); });
    if (!started) why = "the writer did not start";
    return started;
  }

  // Pumps until `done` or a confirmed Cancel.
  template <typename Done>
  void waitFor(Done done) {
    while (!done() && !view_.cancelled()) {
      loop_.wait(kWaitStep);
      view_.pump();
    }
  }

  // Interrupts the running erase or write and waits, bounded, for the tool
  // to end, so no later step finds the drive still busy.
  void abort() {
    stopTimer();
    burner_.abortWriting();
    if (!loop_.runUntil([this] { return !burner_.busy(); }, kAbortGrace)) burner_.killNow();
    loop_.runUntil([this] { return !burner_.busy(); }, std::chrono::seconds(5));
  }

  // Writes "autorun.inf" into the program's folder; its host path, or empty
  // when it could not be written.
  std::string writeAutorun() {
    const std::u16string path = addBackslash(request_.programFolder) + u"autorun.inf";
    const std::string name = wideToAnsi(request_.archiveName, currentMachine().ansiCodePage());
    std::string error;
    if (!replaceFileContents(path, autorunText(name), error)) return {};
    return currentMachine().hostPath(path);
  }

  void startTimer() {
    timer_ = loop_.addTimer(
        kProgressInterval,
        [this] {
          const double total = static_cast<double>(burner_.imageSectors()) * 2048;
          if (total <= 0) return;
          const double done = static_cast<double>(burner_.bytesWritten());
          view_.setProgressBar(static_cast<int>(std::lround(std::min(done / total, 1.0) * 100)));
        },
        true);
  }

  void stopTimer() {
    if (timer_) loop_.cancelTimer(timer_);
    timer_ = 0;
  }

  DiscOutcome fail(std::u16string text, std::string problem) {
    DiscOutcome out;
    out.errorText = std::move(text);
    out.problem = std::move(problem);
    return out;
  }

  DiscOutcome cancelledOutcome() {
    DiscOutcome out;
    out.cancelled = true;
    out.problem = "cancelled while burning";
    return out;
  }

  DiscBurner& burner_;
  const DiscBurnRequest& request_;
  ProgressView& view_;
  EventLoop& loop_;
  EventLoop::TimerId timer_ = 0;
  bool burnDone_ = false;
  std::string writeError_;
};

}  // namespace

DiscOutcome burnArchive(DiscBurner& burner, const DiscBurnRequest& request, ProgressView& view) {
  return DiscStep(burner, request, view).run();
}

}  // namespace zq
