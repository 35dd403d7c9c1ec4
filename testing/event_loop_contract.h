// What every EventLoop must do, as a typed GoogleTest suite. Each loop's own
// tests instantiate it:
//
//   INSTANTIATE_TYPED_TEST_SUITE_P(Poll, EventLoopContract, PollEventLoop);
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "core/event_loop.h"

namespace zq {

// A pipe closed at the end of the test.
struct TestPipe {
  int read = -1, write = -1;
  TestPipe() {
    int fds[2];
    EXPECT_EQ(::pipe2(fds, O_NONBLOCK | O_CLOEXEC), 0);
    read = fds[0];
    write = fds[1];
  }
  ~TestPipe() {
    if (read >= 0) ::close(read);
    if (write >= 0) ::close(write);
  }
};

template <typename Loop>
class EventLoopContract : public ::testing::Test {
 protected:
  Loop loop;
};

TYPED_TEST_SUITE_P(EventLoopContract);

TYPED_TEST_P(EventLoopContract, PostedCallsRunInOrderAndPostsFromACallbackWaitForTheNextPump) {
  EventLoop& loop = this->loop;
  std::string log;
  loop.post([&] {
    log += "a";
    loop.post([&] { log += "c"; });
  });
  loop.post([&] { log += "b"; });
  loop.pump();
  EXPECT_EQ(log, "ab");
  loop.pump();
  EXPECT_EQ(log, "abc");
  loop.pump();
  EXPECT_EQ(log, "abc");
}

TYPED_TEST_P(EventLoopContract, TimersFireInDeadlineOrderTiesInOrderAdded) {
  using namespace std::chrono_literals;
  EventLoop& loop = this->loop;
  std::string log;
  loop.addTimer(30ms, [&] { log += "3"; });
  loop.addTimer(10ms, [&] { log += "1"; });
  loop.addTimer(20ms, [&] { log += "2"; });
  const auto tie = loop.addTimer(20ms, [&] { log += "x"; });
  loop.cancelTimer(tie);
  loop.addTimer(0ms, [&] { log += "0"; });
  EXPECT_TRUE(loop.runUntil([&] { return log.size() == 4; }, 5s));
  EXPECT_EQ(log, "0123");

  // Timers due in the same round keep their order.
  std::string same;
  loop.addTimer(0ms, [&] { same += "a"; });
  loop.addTimer(0ms, [&] { same += "b"; });
  std::this_thread::sleep_for(2ms);
  loop.pump();
  EXPECT_EQ(same, "ab");
}

TYPED_TEST_P(EventLoopContract, RepeatingTimerRunsUntilItCancelsItself) {
  using namespace std::chrono_literals;
  EventLoop& loop = this->loop;
  int ticks = 0;
  EventLoop::TimerId id = 0;
  id = loop.addTimer(
      1ms,
      [&] {
        if (++ticks == 3) loop.cancelTimer(id);
      },
      true);
  EXPECT_TRUE(loop.runUntil([&] { return ticks == 3; }, 5s));
  loop.runUntil([] { return false; }, 20ms);
  EXPECT_EQ(ticks, 3);
}

TYPED_TEST_P(EventLoopContract, WatchesReportReadinessOfAPipe) {
  EventLoop& loop = this->loop;
  TestPipe pipe;
  std::vector<unsigned> seen;
  const auto id = loop.watch(pipe.read, EventLoop::kReadable, [&](unsigned ready) {
    seen.push_back(ready);
    char buffer[16];
    while (::read(pipe.read, buffer, sizeof buffer) > 0) {
    }
  });
  loop.pump();
  EXPECT_TRUE(seen.empty());  // nothing written yet

  ASSERT_EQ(::write(pipe.write, "x", 1), 1);
  loop.pump();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0], unsigned(EventLoop::kReadable));

  // The write end is writable at once; a paused watch reports nothing.
  unsigned writable = 0;
  const auto w = loop.watch(pipe.write, EventLoop::kWritable, [&](unsigned r) { writable = r; });
  loop.pump();
  EXPECT_EQ(writable, unsigned(EventLoop::kWritable));
  writable = 0;
  EXPECT_TRUE(loop.setInterest(w, 0));
  loop.pump();
  EXPECT_EQ(writable, 0u);

  // Closing the write end shows as readable (end of stream) plus failure.
  loop.unwatch(w);
  ::close(pipe.write);
  pipe.write = -1;
  loop.pump();
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_TRUE(seen[1] & EventLoop::kReadable);
  EXPECT_TRUE(seen[1] & EventLoop::kFailed);
  loop.unwatch(id);
  EXPECT_FALSE(loop.setInterest(id, EventLoop::kReadable));
}

TYPED_TEST_P(EventLoopContract, AWatchMayRemoveItselfAndAnotherInsideItsCallback) {
  EventLoop& loop = this->loop;
  TestPipe a, b;
  ASSERT_EQ(::write(a.write, "x", 1), 1);
  ASSERT_EQ(::write(b.write, "x", 1), 1);
  int calls = 0;
  EventLoop::WatchId first = 0, second = 0;
  first = loop.watch(a.read, EventLoop::kReadable, [&](unsigned) {
    ++calls;
    loop.unwatch(first);   // its own std::function is destroyed here
    loop.unwatch(second);  // the other one is ready in the same round
  });
  second = loop.watch(b.read, EventLoop::kReadable, [&](unsigned) { ++calls; });
  loop.pump();
  loop.pump();
  EXPECT_EQ(calls, 1);
}

TYPED_TEST_P(EventLoopContract, PostFromAnotherThreadWakesTheWait) {
  using namespace std::chrono_literals;
  EventLoop& loop = this->loop;
  bool done = false;
  std::thread worker([&] {
    std::this_thread::sleep_for(10ms);
    loop.post([&] { done = true; });
  });
  // No limit at all: the longest timeout must not wrap around the clock.
  EXPECT_TRUE(loop.runUntil([&] { return done; }, EventLoop::Milliseconds::max()));
  worker.join();
}

REGISTER_TYPED_TEST_SUITE_P(EventLoopContract,
                            PostedCallsRunInOrderAndPostsFromACallbackWaitForTheNextPump,
                            TimersFireInDeadlineOrderTiesInOrderAdded,
                            RepeatingTimerRunsUntilItCancelsItself, WatchesReportReadinessOfAPipe,
                            AWatchMayRemoveItselfAndAnotherInsideItsCallback,
                            PostFromAnotherThreadWakesTheWait);

}  // namespace zq
