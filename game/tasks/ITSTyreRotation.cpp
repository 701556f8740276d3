/*
 * Copies Tyre's rotation each frame and leaves the position alone.
 */
#include "game/tasks/ITSTyreRotation.h"

#include "engine/core/SceneObject.h"

namespace game {

void ITSTyreRotation::OnUpdate() {
  if (Tyre) transform().SetRotation(Tyre->transform().rotation());
}

}  // namespace game
