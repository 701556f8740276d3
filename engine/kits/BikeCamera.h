// The motorbike kit's chase camera: follows its target from behind and above, catching up
// smoothly, and looks at the rider when one is set (else at the target).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace eng {

class BikeCamera : public Component {
 public:
  ObjectHandle target;  // the bike followed
  ObjectHandle rider;   // the rider's body, looked at
  float distance = 5.0f;
  float height = 2.0f;
  float followSpeed = 5.0f;  // how quickly it catches up, per second

  void SetTarget(ObjectHandle t) { target = std::move(t); }
  void SetRider(ObjectHandle r) { rider = std::move(r); }
  // Jumps to the follow pose at once (when the target appears somewhere new).
  void Snap();

  void OnAfterUpdate() override;

 private:
  void Follow(float blend);
};

}  // namespace eng
