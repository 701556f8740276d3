// The rideable scooters and heavy bike. A seated rider leans into the turns.
#pragma once

#include "engine/core/Handle.h"
#include "engine/kits/ArcadeVehicle.h"

namespace eng {

class BikeController : public ArcadeVehicle {
 public:
  ObjectHandle rider;       // the rider's body, set by the game when the bike starts
  float leanAngle = 20.0f;  // degrees of lean at full steer and full speed
  float lean = 0.0f;        // current lean, degrees (positive leans right)

  void SetRider(ObjectHandle body) { rider = std::move(body); }

 protected:
  void ExtraMotion(float dt) override;
};

}  // namespace eng
