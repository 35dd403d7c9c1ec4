#include "delivery/burner_process.h"

#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <string.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace zq {

BurnerProcess::~BurnerProcess() {
  if (watch_) loop_.unwatch(watch_);
  if (reapTimer_) loop_.cancelTimer(reapTimer_);
  if (fd_ >= 0) ::close(fd_);
  if (pid_ > 0) {
    ::kill(-pid_, SIGKILL);
    int status = 0;
    while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
  }
}

bool BurnerProcess::start(const std::vector<std::string>& argv, LineCallback onLine,
                          EndCallback onEnd) {
  end_ = ProcessEnd{};
  if (argv.empty() || pid_ > 0) {
    end_.startProblem = argv.empty() ? "nothing to run" : "a child is still running";
    return false;
  }
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) {
    end_.startProblem = std::string("pipe: ") + strerror(errno);
    return false;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
  posix_spawn_file_actions_adddup2(&actions, fds[1], 2);
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  posix_spawnattr_setpgroup(&attr, 0);
  // The child starts with default signal handling, whatever this program set.
  sigset_t all;
  sigfillset(&all);
  posix_spawnattr_setsigdefault(&attr, &all);
  sigset_t none;
  sigemptyset(&none);
  posix_spawnattr_setsigmask(&attr, &none);
  posix_spawnattr_setflags(&attr,
                           POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);

  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  pid_t pid = -1;
  const int rc = posix_spawnp(&pid, args[0], &actions, &attr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attr);
  ::close(fds[1]);
  if (rc != 0) {
    ::close(fds[0]);
    end_.startProblem = "cannot run " + argv[0] + ": " + strerror(rc);
    return false;
  }
  pid_ = pid;
  fd_ = fds[0];
  end_.started = true;
  onLine_ = std::move(onLine);
  onEnd_ = std::move(onEnd);
  partial_.clear();
  watch_ = loop_.watch(fd_, EventLoop::kReadable, [this](unsigned ready) { onReadable(ready); });
  return true;
}

bool BurnerProcess::signal(int sig) { return pid_ > 0 && ::kill(-pid_, sig) == 0; }

void BurnerProcess::onReadable(unsigned ready) {
  char buffer[4096];
  ssize_t n = 0;
  if (ready & EventLoop::kReadable) {
    n = ::read(fd_, buffer, sizeof(buffer));
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) return;
  }
  if (n > 0) {
    for (ssize_t i = 0; i < n; ++i) {
      const char c = buffer[i];
      if (c == '\n' || c == '\r') {
        flushLine();
      } else {
        partial_ += c;
      }
    }
    return;
  }
  // End of output: the child has closed its side (it ended, or is ending).
  flushLine();
  loop_.unwatch(watch_);
  watch_ = 0;
  ::close(fd_);
  fd_ = -1;
  tryReap();
}

void BurnerProcess::flushLine() {
  if (partial_.empty()) return;
  std::string line;
  line.swap(partial_);
  if (onLine_) onLine_(line);
}

void BurnerProcess::tryReap() {
  reapTimer_ = 0;
  int status = 0;
  const pid_t done = ::waitpid(pid_, &status, WNOHANG);
  if (done == 0) {
    // Output closed but not yet gone: look again shortly.
    reapTimer_ = loop_.addTimer(std::chrono::milliseconds(10), [this] { tryReap(); });
    return;
  }
  if (done == pid_) {
    if (WIFEXITED(status)) end_.exitCode = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) end_.signal = WTERMSIG(status);
  }
  pid_ = -1;
  // The callback may start the next child or drop this object: nothing of
  // ours is touched after it.
  EndCallback onEnd = std::move(onEnd_);
  onEnd_ = nullptr;
  onLine_ = nullptr;
  if (onEnd) onEnd(end_);
}

ProcessEnd BurnerProcess::runToEnd(EventLoop& loop, const std::vector<std::string>& argv,
                                   std::vector<std::string>& lines,
                                   EventLoop::Milliseconds timeout) {
  BurnerProcess process(loop);
  bool ended = false;
  ProcessEnd end;
  if (!process.start(
          argv, [&lines](const std::string& line) { lines.push_back(line); },
          [&](const ProcessEnd& e) {
            end = e;
            ended = true;
          })) {
    return process.end();
  }
  if (!loop.runUntil([&ended] { return ended; }, timeout)) {
    process.signal(SIGKILL);
    loop.runUntil([&ended] { return ended; }, std::chrono::seconds(5));
    if (!ended) return ProcessEnd{true, -1, SIGKILL, {}};
  }
  return end;
}

}  // namespace zq
