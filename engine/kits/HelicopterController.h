// The flyable helicopter: drives like the other vehicles and also climbs and sinks with the
// "Lift" axis, never sinking below minHeight.
#pragma once

#include "engine/kits/ArcadeVehicle.h"

namespace eng {

class HelicopterController : public ArcadeVehicle {
 public:
  float liftSpeed = 4.0f;  // metres per second at full axis
  float minHeight = 0.0f;  // world height of the ground it lands on

 protected:
  void ExtraMotion(float dt) override;
};

}  // namespace eng
