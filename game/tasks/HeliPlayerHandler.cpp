/*
 * Hands trigger contacts to the shared EnterVehicleZone, together with the set HeliSet builds from
 * the hub; without a hub a contact does nothing.
 */
#include "game/tasks/HeliPlayerHandler.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "game/gameplay/Game_Controller.h"
#include "game/tasks/VehicleSet.h"

namespace game {

void HeliPlayerHandler::OnTriggerEnter(eng::Collider& other) {
  if (Game_Controller* hub = Game_Controller::instance.get())
    EnterVehicleZone(*this, other.object(), HeliSet(*hub));
}

eng::Routine HeliPlayerHandler::levelFail() {
  return VehicleLevelFail(world());
}

}  // namespace game
