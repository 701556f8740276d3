// Simple arcade driving shared by the ridden vehicles: "Vertical" accelerates and brakes up to
// maxSpeed (reversing at a third of it), "Horizontal" steers in proportion to the speed, and the
// vehicle coasts to a stop without throttle. Runs in game time while live.
#pragma once

#include "engine/core/Component.h"

namespace eng {

class ArcadeVehicle : public Component {
 public:
  float maxSpeed = 10.0f;     // metres per second
  float acceleration = 5.0f;  // metres per second squared at full throttle
  float drag = 2.0f;          // slowing without throttle, metres per second squared
  float turnRate = 90.0f;     // degrees per second at full steer and full speed

  float speed = 0.0f;  // signed, along the vehicle's facing

  void OnUpdate() override;
  void OnDisable() override { speed = 0.0f; }

 protected:
  // Movement that is not along the facing (the helicopter's lift).
  virtual void ExtraMotion(float) {}
};

}  // namespace eng
