/*
 * Applies Direct * speed each frame: (0, 2, 0) at 1.5 turns 3 degrees.
 */
#include "game/tasks/Rotate.h"

#include "engine/core/Transform.h"

namespace game {

void Rotate::OnUpdate() {
  transform().Rotate(Direct * speed);
}

}  // namespace game
