/*
 * Each activation schedules DisablePanel by name after DisableTime, which deactivates the whole
 * object.
 */
#include "game/tasks/DisableObject.h"

#include "engine/core/SceneObject.h"

namespace game {

void DisableObject::OnEnable() {
  Invoke("DisablePanel", DisableTime);
}

void DisableObject::DisablePanel() {
  object().SetActive(false);
}

}  // namespace game
