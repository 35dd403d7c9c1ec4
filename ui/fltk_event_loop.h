// The event loop of the windowed programs, built on FLTK's own loop, so that
// pumping between the steps of long work also repaints the windows and
// handles clicks, and modal dialogs run posted calls, timers and sockets.
#pragma once

#include <deque>
#include <map>
#include <memory>
#include <mutex>

#include "core/event_loop.h"

namespace zq {

class FltkEventLoop : public EventLoop {
 public:
  FltkEventLoop();
  ~FltkEventLoop() override;
  FltkEventLoop(const FltkEventLoop&) = delete;
  FltkEventLoop& operator=(const FltkEventLoop&) = delete;

  void post(Callback call) override;
  void pump() override;
  void wait(Milliseconds timeout) override;
  bool runUntil(const std::function<bool()>& done, Milliseconds timeout) override;
  // One watch per descriptor: FLTK keeps one handler per descriptor and kind.
  WatchId watch(int fd, unsigned interest, FdCallback callback) override;
  bool setInterest(WatchId id, unsigned interest) override;
  void unwatch(WatchId id) override;
  TimerId addTimer(Milliseconds delay, Callback callback, bool repeating = false) override;
  void cancelTimer(TimerId id) override;

 private:
  struct Watch {
    int fd;
    unsigned interest;
    FdCallback callback;
  };
  // Handed to FLTK as the timeout's data; lives until the timer ends.
  struct Timer {
    FltkEventLoop* loop;
    TimerId id;
    double interval;  // seconds; 0 for a one-shot timer
    Callback callback;
  };

  static void onWakePipe(int fd, void* loop);
  static void onDescriptor(int fd, void* loop);
  static void onTimer(void* timer);

  void waitSeconds(double time);
  void runPosted();
  void register_(const Watch& watch);
  void unregister(const Watch& watch);

  std::mutex postedMutex_;
  std::deque<Callback> posted_;
  int wakeRead_ = -1;
  int wakeWrite_ = -1;

  uint64_t nextId_ = 1;
  std::map<WatchId, Watch> watches_;
  std::map<TimerId, std::unique_ptr<Timer>> timers_;
};

}  // namespace zq
