#include "player/window/FramePacer.h"

#include <algorithm>
#include <cstdint>
#include <thread>

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <sched.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

namespace window {

namespace {

// The pacer sleeps to a margin before the moment and waits out the rest awake (without
// yielding: on a busy machine a yield hands the processor away for the rest of a time slice).
// The margin follows the late wake-ups it sees, between these bounds, and shrinks slowly back.
// It stays about as short as the scheduler slice asked for: a thread that spins for longer has
// used up its share of the processor and is the one preempted when the moment comes.
constexpr auto kLeastMargin = std::chrono::microseconds(100);
constexpr auto kMostMargin = std::chrono::microseconds(150);

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
// The kernel's sched_attr (its header clashes with the C library's sched_param).
struct SchedAttr {
  std::uint32_t size;
  std::uint32_t policy;
  std::uint64_t flags;
  std::int32_t nice;
  std::uint32_t priority;
  std::uint64_t runtime, deadline, period;
  std::uint32_t utilMin, utilMax;
};
#endif

}  // namespace

void FramePacer::AskForPromptWakeUps() {
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
  prctl(PR_SET_TIMERSLACK, 1UL);
  // The slice a normal thread may ask for (0.1 ms, the shortest); the policy and niceness stay
  // as they are. Kernels without it keep their default slice.
  SchedAttr attr{};
  if (syscall(SYS_sched_getattr, 0, &attr, sizeof attr, 0) != 0) return;
  if (attr.policy != SCHED_OTHER) return;
  attr.size = sizeof attr;
  attr.flags = 0;
  attr.runtime = 100'000;  // ns
  syscall(SYS_sched_setattr, 0, &attr, 0);
#endif
}

void FramePacer::WaitUntil(Clock::time_point due) {
  if (margin_ == Clock::duration{}) margin_ = kLeastMargin;
  lastLate_ = {};
  if (due - Clock::now() > margin_) {
    const auto wake = due - margin_;
    std::this_thread::sleep_until(wake);
    const auto late = lastLate_ = Clock::now() - wake;
    margin_ = late > margin_ / 2 ? std::min<Clock::duration>(late * 2, kMostMargin)
                                 : std::max<Clock::duration>(margin_ - margin_ / 64, kLeastMargin);
  }
  while (Clock::now() < due) {
  }
}

}  // namespace window
