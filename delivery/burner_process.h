// One run of the burning tool as a child process, watched through the event
// loop: its output arrives line by line while the program goes on pumping,
// and its end is reported once. Nothing here blocks the pumping thread except
// the destructor, which ends a child that is still running.
//
// The child gets its own process group, so a Ctrl+C typed at the terminal
// reaches this program (which decides what to abort) and not the burner
// directly; standard input is /dev/null; standard output and error arrive
// together, split at line feeds and carriage returns (progress lines are
// often ended by a carriage return alone).
#pragma once

#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

#include "core/event_loop.h"

namespace zq {

struct ProcessEnd {
  bool started = false;
  int exitCode = -1;  // -1 when the child did not exit normally
  int signal = 0;     // the signal that ended it, 0 when none
  std::string startProblem;
};

class BurnerProcess {
 public:
  using LineCallback = std::function<void(const std::string& line)>;
  using EndCallback = std::function<void(const ProcessEnd& end)>;

  explicit BurnerProcess(EventLoop& loop) : loop_(loop) {}
  ~BurnerProcess();
  BurnerProcess(const BurnerProcess&) = delete;
  BurnerProcess& operator=(const BurnerProcess&) = delete;

  // Starts argv (argv[0] looked up on PATH). False, with the reason in
  // end().startProblem, when it could not be started; `onEnd` is then not
  // called. Otherwise every line goes to `onLine` and `onEnd` follows once,
  // from the event loop, after the last line.
  bool start(const std::vector<std::string>& argv, LineCallback onLine, EndCallback onEnd);

  bool running() const { return pid_ > 0; }
  // Sends a signal to the child's process group; false when none runs.
  bool signal(int sig);

  // Runs argv to its end, pumping the loop meanwhile; every line is kept in
  // `lines`. A child still running after `timeout` is killed.
  static ProcessEnd runToEnd(EventLoop& loop, const std::vector<std::string>& argv,
                             std::vector<std::string>& lines,
                             EventLoop::Milliseconds timeout = std::chrono::minutes(5));

  const ProcessEnd& end() const { return end_; }

 private:
  void onReadable(unsigned ready);
  void flushLine();
  void tryReap();

  EventLoop& loop_;
  pid_t pid_ = -1;
  int fd_ = -1;
  EventLoop::WatchId watch_ = 0;
  EventLoop::TimerId reapTimer_ = 0;
  std::string partial_;
  LineCallback onLine_;
  EndCallback onEnd_;
  ProcessEnd end_;
};

}  // namespace zq
