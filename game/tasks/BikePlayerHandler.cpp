/*
 * Sets up the ridden bike from two class-wide choices, the bike index and the rider, and passes
 * zone entries to the shared vehicle code. The start step aims the camera at the chosen bike and
 * then seats the rider, so a missing camera or bike is logged without stopping the seating.
 */
#include "game/tasks/BikePlayerHandler.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/kits/BikeCamera.h"
#include "engine/kits/BikeController.h"
#include "engine/kits/BikeSwitcher.h"
#include "engine/physics/Collider.h"
#include "game/frontend/Character_Selection.h"
#include "game/frontend/Player_Selection.h"
#include "game/gameplay/Game_Controller.h"
#include "game/tasks/VehicleSet.h"

namespace game {

void BikePlayerHandler::OnStart() {
  const std::string who = Where() + ": ";
  const int v = Character_Selection::character_no;
  if (!bikeCam) {
    log().Info(who + "field 'bikeCam' is not set; the camera follows no bike");
  } else if (eng::SceneObject* bike = bike_Switch ? bike_Switch->Bike(v) : nullptr) {
    bikeCam->SetTarget(bike->handle());
  } else {
    log().Info(who + "field 'bike_Switch' has no bike at index " + std::to_string(v));
  }
  Init_Bikers();
}

void BikePlayerHandler::Init_Bikers() {
  // Any nonzero choice seats pizzaGirl; 0 seats pizzaBoy.
  const eng::ObjectHandle& rider = Player_Selection::character_no != 0 ? pizzaGirl : pizzaBoy;
  if (!rider) {
    log().Info(Where() + ": field '" +
               (Player_Selection::character_no != 0 ? "pizzaGirl" : "pizzaBoy") + "' is not set");
    // Returning here leaves the riders held by the controller and the camera as they were.
    return;
  }
  rider->SetActive(true);
  eng::SceneObject* body = rider->child(0);
  // A rider without a child gives an empty handle, which is still passed on to both.
  const eng::ObjectHandle bodyHandle = body ? body->handle() : eng::ObjectHandle();
  if (auto* controller = GetComponent<eng::BikeController>()) controller->SetRider(bodyHandle);
  if (bikeCam) bikeCam->SetRider(bodyHandle);
}

void BikePlayerHandler::OnTriggerEnter(eng::Collider& other) {
  if (Game_Controller* hub = Game_Controller::instance.get())
    EnterVehicleZone(*this, other.object(), BikeSet(*hub));
}

eng::Routine BikePlayerHandler::levelFail() {
  return VehicleLevelFail(world());
}

}  // namespace game
