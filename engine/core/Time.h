// Frame time. The game step is the real step times the time scale; timed calls, routine waits
// and physics all count game time.
#pragma once

#include <cstdint>

namespace eng {

// Game time is summed from many small steps: comparisons with a due time allow this much.
inline constexpr double kTimeTolerance = 1e-9;

struct Time {
  double deltaTime = 0.0;          // game step of the current frame
  double unscaledDeltaTime = 0.0;  // real step of the current frame
  double time = 0.0;               // game time since start
  double unscaledTime = 0.0;       // real time since start
  double timeScale = 1.0;
  double fixedDeltaTime = 0.02;  // physics step, game time
  double physicsAccumulator = 0.0;
  std::int64_t frameCount = 0;  // frames run so far; the current frame's number while it runs
};

}  // namespace eng
