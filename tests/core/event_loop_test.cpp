#include "core/event_loop.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "testing/event_loop_contract.h"

namespace zq {
namespace {

using namespace std::chrono_literals;

// Records how the loop waits.
class RecordingLoop : public PollEventLoop {
 public:
  std::vector<int> timeouts;

 protected:
  int pollOnce(::pollfd* fds, unsigned long count, int timeoutMs) override {
    timeouts.push_back(timeoutMs);
    return PollEventLoop::pollOnce(fds, count, timeoutMs);
  }
};

INSTANTIATE_TYPED_TEST_SUITE_P(Poll, EventLoopContract, PollEventLoop);

TEST(EventLoop, AWaitWithNothingToDoSleepsUntilTheTimer) {
  RecordingLoop loop;
  bool fired = false;
  loop.addTimer(100ms, [&] { fired = true; });
  EXPECT_TRUE(loop.runUntil([&] { return fired; }, 10s));
  // One long sleep (plus perhaps one more if the clock woke a moment early),
  // not a spin of zero-timeout polls.
  ASSERT_FALSE(loop.timeouts.empty());
  EXPECT_LE(loop.timeouts.size(), 3u);
  EXPECT_GT(loop.timeouts.front(), 50);
  EXPECT_LE(loop.timeouts.front(), 100);

  // Without any timer, a wait sleeps for the time it is given.
  loop.timeouts.clear();
  loop.wait(15ms);
  EXPECT_EQ(loop.timeouts, std::vector<int>{15});
  // Something posted makes the wait return at once.
  loop.timeouts.clear();
  loop.post([] {});
  loop.wait(1000ms);
  EXPECT_EQ(loop.timeouts, std::vector<int>{0});
}

TEST(EventLoop, CurrentLoopCanBeReplacedForAScope) {
  PollEventLoop mine;
  EventLoop* before = &currentEventLoop();
  {
    ScopedEventLoop scope(mine);
    EXPECT_EQ(&currentEventLoop(), &mine);
    bool ran = false;
    mine.post([&] { ran = true; });
    processMessages();
    EXPECT_TRUE(ran);
  }
  EXPECT_EQ(&currentEventLoop(), before);
}

}  // namespace
}  // namespace zq
