/*
 * Adds vertical movement from the "Lift" axis to the shared vehicle motion.
 */
#include "engine/kits/HelicopterController.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/world/World.h"

namespace eng {

void HelicopterController::ExtraMotion(float dt) {
  const float lift = world().input().GetAxis("Lift");
  if (lift == 0.0f) return;
  glm::vec3 p = transform().position();
  // The floor applies only while the axis is moved: from below minHeight, even a sinking input
  // raises it to the floor.
  const float y = std::max(minHeight, p.y + lift * liftSpeed * dt);
  if (y == p.y) return;
  p.y = y;
  transform().SetPosition(p);
}

}  // namespace eng
