#include "ui/fltk_event_loop.h"

#include <gtest/gtest.h>

#include "testing/event_loop_contract.h"

namespace zq {
namespace {

INSTANTIATE_TYPED_TEST_SUITE_P(Fltk, EventLoopContract, FltkEventLoop);

TEST(FltkEventLoop, AWaitReturnsOnceItsTimerHasFired) {
  // FLTK itself runs a timer that falls due during a wait only on its next
  // round; our wait must have run it before it returns.
  FltkEventLoop loop;
  bool fired = false;
  loop.addTimer(std::chrono::milliseconds(20), [&] { fired = true; });
  loop.wait(std::chrono::milliseconds(2000));
  EXPECT_TRUE(fired);
}

}  // namespace
}  // namespace zq
