// The orbit camera gated by an on-screen drag control: a primary press elsewhere on the screen
// leaves the camera as it is. Its idle turn goes the other way, on a gentler ramp.
#pragma once

#include "game/tasks/OrbitCameraBase.h"

namespace game {

class OrbitCamRotation : public OrbitCameraBase {
 public:
  bool pressed = false;  // the drag control is held

  void IsPressed(bool value) { pressed = value; }

 protected:
  bool SkipFrame(const eng::Input& in) const override;
  void RaiseIdle() override;
  float IdleDirection() const override { return -1.0f; }
};

}  // namespace game
