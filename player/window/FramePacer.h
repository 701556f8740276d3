// Waits until a given moment where nothing else paces the frames (no vertical sync: a virtual
// display, some drivers), to well within a millisecond: a sleep alone wakes up late (a tenth of
// a millisecond on an idle machine, several on a busy one) and a sleep in whole milliseconds
// rounds the wait down, so the frame that should come on the step comes early or late and misses
// its slot.
#pragma once

#include <chrono>

namespace window {

class FramePacer {
 public:
  using Clock = std::chrono::steady_clock;
  // Returns at `due` or just after; at once when it has passed.
  void WaitUntil(Clock::time_point due);

 private:
  Clock::duration margin_{};  // waited out awake before `due`
};

}  // namespace window
