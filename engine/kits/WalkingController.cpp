/*
 * Turns its axis input into a rotation and a step along the facing, both scaled by the frame's
 * game time.
 */
#include "engine/kits/WalkingController.h"

#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/world/World.h"

namespace eng {

void WalkingController::OnUpdate() {
  const float dt = static_cast<float>(world().time().deltaTime);
  const float turn = world().input().GetAxis("Horizontal");
  const float walk = world().input().GetAxis("Vertical");
  // Turning comes first, so the step below already follows the new facing.
  if (turn != 0.0f) transform().Rotate(glm::vec3(0.0f, turn * turnRate * dt, 0.0f));
  if (walk != 0.0f)
    transform().SetPosition(transform().position() + transform().forward() * (walk * speed * dt));
}

}  // namespace eng
