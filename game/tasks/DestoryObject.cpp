/*
 * Deactivates an object tagged "TrafficCar" when it enters the trigger; it is not destroyed, and
 * other objects are ignored.
 */
#include "game/tasks/DestoryObject.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"

namespace game {

void DestoryObject::OnTriggerEnter(eng::Collider& other) {
  if (!other.object().CompareTag("TrafficCar")) return;
  other.object().SetActive(false);
  log().Info("car disable");
}

}  // namespace game
