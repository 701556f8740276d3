// Rolls a vehicle model's wheels by how far the vehicle travels: each frame every wheel turns
// about its own x axis by the distance moved along the object's facing over the wheel radius,
// forwards or backwards. Sliding sideways or standing still turns nothing, so a parked vehicle or
// one on a menu's turntable keeps its wheels still.
//
// The wheels are bound nodes the scene leads (ModelNode with follow false) under the model's
// renderer; when the object starts, each is put at its node's rest pose, so the scene need not
// know where the axles are.
#pragma once

#include <glm/glm.hpp>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace eng {

class RollingWheels : public Component {
 public:
  std::vector<ObjectHandle> wheels;
  float radius = 0.3f;  // metres
  float rolled = 0.0f;  // metres travelled along the facing so far (signed)

  void OnStart() override;
  void OnEnable() override;
  void OnUpdate() override;

 private:
  glm::vec3 last_{0.0f};
};

}  // namespace eng
