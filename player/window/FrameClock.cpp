#include "player/window/FrameClock.h"

#include <algorithm>
#include <cmath>

namespace window {

int FrameClock::Due(double elapsed) {
  if (!(elapsed >= 0.0)) elapsed = 0.0;  // a clock that went back (or is not a number)
  if (elapsed > kMaxGap) elapsed = step_;
  // A display frame measured a little off a whole number of steps is that number: without
  // this, a 60 Hz display's jitter around the 1/60 s step alternates frames of 0 and 2 steps.
  const double steps = elapsed / step_, whole = std::round(steps);
  if (!selfPaced_ && whole >= 1.0 && std::abs(steps - whole) < 0.05) elapsed = whole * step_;
  owed_ += elapsed;
  const int cap = std::max(1, static_cast<int>(kMaxCatchUp / step_));
  int due = static_cast<int>(std::floor(owed_ / step_ + 1e-9));
  if (due > cap) {
    due = cap;
    owed_ = 0.0;  // what is beyond the catch-up is let go: the game slows
  } else {
    owed_ = std::max(0.0, owed_ - due * step_);
  }
  return due;
}

}  // namespace window
