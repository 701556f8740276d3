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

  // Asks the system to wake this thread, and the threads it starts afterwards, promptly: timers
  // without slack, and a short scheduler slice, so that on a busy machine a thread whose sleep
  // ends takes a processor from one that has run its share instead of queueing behind it. Still
  // the normal priority; where the system has neither, nothing changes.
  static void AskForPromptWakeUps();

  // Returns at `due` or just after; at once when it has passed.
  void WaitUntil(Clock::time_point due);
  // How late the last wait's sleep woke past the moment it aimed at (zero when it did not sleep).
  Clock::duration lastLate() const { return lastLate_; }

 private:
  Clock::duration margin_{};  // waited out awake before `due`
  Clock::duration lastLate_{};
};

}  // namespace window
