/*
 * Turns its object by speed times the fixed step: 50 degrees per second at a 0.02-second step
 * gives 1 degree.
 */
#include "game/tasks/ItemRotationScript.h"

#include "engine/core/Transform.h"
#include "engine/world/World.h"

namespace game {

void ItemRotationScript::OnStep() {
  const float degrees =
      static_cast<float>(world().time().fixedDeltaTime) * static_cast<float>(speed);
  transform().Rotate(glm::vec3(0.0f, degrees, 0.0f), eng::Space::World);
}

}  // namespace game
