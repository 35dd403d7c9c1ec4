#include "ui/fltk_event_loop.h"

#include <FL/Fl.H>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>

namespace zq {

namespace {

// FLTK's "wait for ever".
constexpr double kForever = 1e20;

double seconds(EventLoop::Milliseconds ms) {
  return ms.count() <= 0 ? 0.0 : static_cast<double>(ms.count()) / 1000.0;
}

int flWhen(unsigned interest) {
  int when = 0;
  if (interest & EventLoop::kReadable) when |= FL_READ;
  if (interest & EventLoop::kWritable) when |= FL_WRITE;
  return when;
}

}  // namespace

FltkEventLoop::FltkEventLoop() {
  int fds[2];
  if (::pipe2(fds, O_NONBLOCK | O_CLOEXEC) == 0) {
    wakeRead_ = fds[0];
    wakeWrite_ = fds[1];
    Fl::add_fd(wakeRead_, FL_READ, &FltkEventLoop::onWakePipe, this);
  }
}

FltkEventLoop::~FltkEventLoop() {
  for (const auto& [id, w] : watches_) unregister(w);
  for (const auto& [id, timer] : timers_) Fl::remove_timeout(&FltkEventLoop::onTimer, timer.get());
  if (wakeRead_ >= 0) {
    Fl::remove_fd(wakeRead_);
    ::close(wakeRead_);
  }
  if (wakeWrite_ >= 0) ::close(wakeWrite_);
}

void FltkEventLoop::post(Callback call) {
  {
    std::lock_guard<std::mutex> lock(postedMutex_);
    posted_.push_back(std::move(call));
  }
  // The pipe wakes FLTK's wait on any thread; a full pipe already holds a
  // wake-up, so a failed write loses nothing.
  if (wakeWrite_ >= 0) {
    const char byte = 1;
    if (::write(wakeWrite_, &byte, 1) < 0) {
    }
  }
}

void FltkEventLoop::onWakePipe(int fd, void* data) {
  char buffer[256];
  while (::read(fd, buffer, sizeof buffer) > 0) {
  }
  static_cast<FltkEventLoop*>(data)->runPosted();
}

void FltkEventLoop::runPosted() {
  // Calls posted while these run wait for the next round (they write the
  // pipe again).
  std::deque<Callback> calls;
  {
    std::lock_guard<std::mutex> lock(postedMutex_);
    calls.swap(posted_);
  }
  for (Callback& call : calls) call();
}

void FltkEventLoop::pump() { Fl::check(); }

void FltkEventLoop::wait(Milliseconds timeout) { waitSeconds(seconds(timeout)); }

void FltkEventLoop::waitSeconds(double time) {
  Fl::wait(time);
  // FLTK runs timers that fell due during its sleep only on its next round.
  Fl::check();
}

bool FltkEventLoop::runUntil(const std::function<bool()>& done, Milliseconds timeout) {
  using Clock = std::chrono::steady_clock;
  const Clock::time_point start = Clock::now();
  const bool limited = timeout < std::chrono::duration_cast<Milliseconds>(
                                     Clock::time_point::max() - start) / 2;
  const Clock::time_point deadline = limited ? start + timeout : Clock::time_point::max();
  for (;;) {
    if (done()) return true;
    const Clock::time_point now = Clock::now();
    if (now >= deadline) return false;
    waitSeconds(limited ? seconds(std::chrono::ceil<Milliseconds>(deadline - now)) : kForever);
  }
}

// ---------------------------------------------------------------- watches

void FltkEventLoop::register_(const Watch& w) {
  if (w.interest != 0) Fl::add_fd(w.fd, flWhen(w.interest), &FltkEventLoop::onDescriptor, this);
}

void FltkEventLoop::unregister(const Watch& w) {
  if (w.interest != 0) Fl::remove_fd(w.fd, flWhen(w.interest));
}

EventLoop::WatchId FltkEventLoop::watch(int fd, unsigned interest, FdCallback callback) {
  const WatchId id = nextId_++;
  const Watch& w = watches_[id] = Watch{fd, interest, std::move(callback)};
  register_(w);
  return id;
}

bool FltkEventLoop::setInterest(WatchId id, unsigned interest) {
  auto it = watches_.find(id);
  if (it == watches_.end()) return false;
  unregister(it->second);
  it->second.interest = interest;
  register_(it->second);
  return true;
}

void FltkEventLoop::unwatch(WatchId id) {
  auto it = watches_.find(id);
  if (it == watches_.end()) return;
  unregister(it->second);
  watches_.erase(it);
}

void FltkEventLoop::onDescriptor(int fd, void* data) {
  // FLTK says only that something happened on fd (select() shows a hang-up
  // as readable); ask poll() what, so that failures read as on PollEventLoop.
  auto* loop = static_cast<FltkEventLoop*>(data);
  auto it = std::find_if(loop->watches_.begin(), loop->watches_.end(),
                         [fd](const auto& entry) { return entry.second.fd == fd; });
  if (it == loop->watches_.end() || it->second.interest == 0) return;
  pollfd p{fd, pollEventsFor(it->second.interest), 0};
  if (::poll(&p, 1, 0) <= 0) return;
  const unsigned readiness = readinessFrom(p.revents, it->second.interest);
  if (readiness == 0) return;
  // Copied: the callback may remove its own watch.
  FdCallback callback = it->second.callback;
  callback(readiness);
}

// ---------------------------------------------------------------- timers

EventLoop::TimerId FltkEventLoop::addTimer(Milliseconds delay, Callback callback, bool repeating) {
  if (delay.count() < 0) delay = Milliseconds(0);
  const TimerId id = nextId_++;
  // A repeating timer of no delay would never let the loop sleep.
  const double interval = repeating ? seconds(std::max(delay, Milliseconds(1))) : 0.0;
  auto timer = std::make_unique<Timer>(Timer{this, id, interval, std::move(callback)});
  Fl::add_timeout(seconds(delay), &FltkEventLoop::onTimer, timer.get());
  timers_[id] = std::move(timer);
  return id;
}

void FltkEventLoop::cancelTimer(TimerId id) {
  auto it = timers_.find(id);
  if (it == timers_.end()) return;
  Fl::remove_timeout(&FltkEventLoop::onTimer, it->second.get());
  timers_.erase(it);
}

void FltkEventLoop::onTimer(void* data) {
  auto* timer = static_cast<Timer*>(data);
  FltkEventLoop* loop = timer->loop;
  Callback callback;
  if (timer->interval > 0) {
    // Re-armed first, from this tick's deadline, so the rhythm holds and the
    // callback may still cancel it.
    Fl::repeat_timeout(timer->interval, &FltkEventLoop::onTimer, timer);
    callback = timer->callback;
  } else {
    callback = std::move(timer->callback);
    loop->timers_.erase(timer->id);
  }
  callback();
}

}  // namespace zq
