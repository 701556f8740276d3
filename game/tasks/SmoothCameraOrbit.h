// A display camera circling its target: drag to orbit, wheel or Alt+Control+middle drag to
// zoom; left alone, it turns by itself on a slow ramp.
#pragma once

#include "game/tasks/OrbitCameraBase.h"

namespace game {

class SmoothCameraOrbit : public OrbitCameraBase {
 protected:
  void RaiseIdle() override;
  float IdleDirection() const override { return 1.0f; }
};

}  // namespace game
