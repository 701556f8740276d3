// How many fixed simulation steps a drawn frame runs: as many as the real time since the last
// frame holds, whatever the display's rate, so game time follows the clock. A frame catches up
// a bounded number of steps; past that the game slows rather than spending ever longer frames
// catching up, and a long gap (a hidden page, a stopped process) is a pause, not a jump.
// Only the count depends on the clock: the steps themselves are the same fixed step as in a
// headless run, so replays and playtests stay step-for-step the same.
#pragma once

namespace window {

class FrameClock {
 public:
  static constexpr double kMaxCatchUp = 0.25;  // seconds of steps one frame may run
  static constexpr double kMaxGap = 1.0;       // a longer gap between frames is a pause

  explicit FrameClock(double step) : step_(step) {}

  // The steps due after `elapsed` real seconds since the last call.
  int Due(double elapsed);
  // Real seconds until the next step is due (for a loop that sleeps instead of waiting for the
  // display).
  double UntilNext() const { return step_ - owed_; }
  // For such a loop: its frames end on the steps by its own wait, so there is no display jitter
  // to round away, and rounding would drop how late the wait returned, shifting every later
  // step by it; all the time is owed instead, and the next wait makes it up.
  void SetSelfPaced(bool on) { selfPaced_ = on; }

 private:
  double step_;
  double owed_ = 0.0;  // real time not yet simulated, below one step after each call
  bool selfPaced_ = false;
};

}  // namespace window
