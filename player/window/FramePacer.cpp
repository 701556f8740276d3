#include "player/window/FramePacer.h"

#include <algorithm>
#include <thread>

namespace window {

namespace {

// The pacer sleeps to a margin before the moment and waits out the rest awake (without
// yielding: on a busy machine a yield hands the processor away for the rest of a time slice).
// The margin follows the late wake-ups it sees, between these bounds, and shrinks slowly back.
constexpr auto kLeastMargin = std::chrono::microseconds(500);
constexpr auto kMostMargin = std::chrono::milliseconds(4);

}  // namespace

void FramePacer::WaitUntil(Clock::time_point due) {
  if (margin_ == Clock::duration{}) margin_ = kLeastMargin;
  if (due - Clock::now() > margin_) {
    const auto wake = due - margin_;
    std::this_thread::sleep_until(wake);
    const auto late = Clock::now() - wake;
    margin_ = late > margin_ / 2 ? std::min<Clock::duration>(late * 2, kMostMargin)
                                 : std::max<Clock::duration>(margin_ - margin_ / 64, kLeastMargin);
  }
  while (Clock::now() < due) {
  }
}

}  // namespace window
