/*
 * Supplies the skip test and idle ramp that the base camera calls each frame.
 */
#include "game/tasks/OrbitCamRotation.h"

#include <algorithm>

#include "engine/input/Input.h"

namespace game {

bool OrbitCamRotation::SkipFrame(const eng::Input& in) const {
  return in.GetPointerButton(0) && !pressed;
}

// From 0, the ramp reaches its cap of 0.5 after 197 calls.
void OrbitCamRotation::RaiseIdle() {
  idleSmooth = std::clamp(idleSmooth + 0.00255f, 0.0f, 0.5f);
}

}  // namespace game
