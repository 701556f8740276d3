// The third-person controller kit's camera: stays behind its target at a distance, raised by a
// pitch that the game turns through the class-wide vertical look offset (degrees, positive
// looks down from higher up), and catches up smoothly. A yaw swings it round the target (180
// looks at the target's front); with snap it starts each activation at its place instead of
// flying in from where it was left.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace eng {

class ThirdPersonCamera : public Component {
 public:
  static float verticalLookOffset;  // shared by every camera of the kit

  ObjectHandle target;
  float distance = 4.0f;
  float pitch = 15.0f;       // degrees above the target's horizon before the offset
  float lookHeight = 1.5f;   // the point looked at, above the target's origin
  float followSpeed = 8.0f;  // per second
  float yaw = 0.0f;          // degrees round the target from behind it
  bool snap = false;

  void SetTarget(ObjectHandle t) { target = std::move(t); }
  void OnEnable() override { snapNext_ = snap; }
  void OnAfterUpdate() override;

 private:
  bool snapNext_ = false;
};

}  // namespace eng
