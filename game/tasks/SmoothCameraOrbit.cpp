/*
 * Each call adds 0.5% of idleSmooth plus kStep, held within 0..1.
 */
#include "game/tasks/SmoothCameraOrbit.h"

#include <algorithm>

namespace game {

void SmoothCameraOrbit::RaiseIdle() {
  idleSmooth = std::clamp(idleSmooth + (idleSmooth + kStep) * 0.005f, 0.0f, 1.0f);
}

}  // namespace game
