/*
 * Toggles a text object on a repeating call; with isOn at its default, the first hides it.
 */
#include "game/tasks/WrongWayAlert.h"

#include "engine/core/SceneObject.h"

namespace game {

void WrongWayAlert::OnStart() {
  InvokeRepeating("colorChange", 0.5, 0.5);
}

void WrongWayAlert::colorChange() {
  if (AlertText) AlertText->SetActive(isOn);
  isOn = !isOn;
}

}  // namespace game
