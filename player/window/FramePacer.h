// Paces frames to a grid of slots where nothing else does (no vertical sync: a virtual display,
// some drivers). Each frame waits for the end of its own slot, counted from the first frame,
// not for a whole step after the last frame ended: a frame that ran late is made up by the next
// one instead of pushing every later frame back, and no wait is rounded to whole milliseconds. A
// frame more than a slot behind starts the grid anew rather than hurrying the next ones.
#pragma once

#include <chrono>

namespace window {

class FramePacer {
 public:
  using Clock = std::chrono::steady_clock;
  explicit FramePacer(double slotSeconds)
      : slot_(std::chrono::duration_cast<Clock::duration>(
            std::chrono::duration<double>(slotSeconds))) {}
  // Waits for the end of this frame's slot and returns it.
  Clock::time_point Wait();

 private:
  Clock::duration slot_;
  Clock::time_point end_{};   // of the last slot; none before the first frame
  Clock::duration margin_{};  // waited out awake before a slot's end
};

}  // namespace window
