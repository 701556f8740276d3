/*
 * Switches the hub from riding to walking, or to a failed level. VanSet, BikeSet and HeliSet
 * gather one vehicle's objects, and EnterVehicleZone acts on the tag of the zone entered. Parking
 * is handled at once by ParkingArrival, which puts the dummy and the player in place before it
 * switches off the live vehicle. Failure slows time and leaves the rest to the VehicleLevelFail
 * routine.
 */
#include "game/tasks/VehicleSet.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/kits/NavigationMarkerSystem.h"
#include "engine/media/Media.h"
#include "engine/ui/Ui.h"
#include "engine/world/World.h"
#include "game/frontend/Character_Selection.h"
#include "game/frontend/LevelSelectionHandler.h"
#include "game/gameplay/Game_Controller.h"
#include "game/state/Activation.h"
#include "game/tasks/TaskHelpers.h"

namespace game {
namespace {

void Enable(const eng::Handle<eng::Canvas>& c, bool enabled) {
  if (c) c->SetEnabled(enabled);
}

void MoveToPose(eng::SceneObject& what, const eng::SceneObject& where) {
  what.transform().SetPosition(where.transform().position());
  what.transform().SetRotation(where.transform().rotation());
}

// An index outside the list gives an empty handle: with three entries, both -1 and 3 do.
eng::ObjectHandle At(const std::vector<eng::ObjectHandle>& list, int index) {
  if (index < 0 || index >= static_cast<int>(list.size())) return {};
  return list[static_cast<std::size_t>(index)];
}

void ParkingArrival(eng::Component& handler, Game_Controller& hub, eng::SceneObject& zone,
                    const VehicleSet& set) {
  eng::World& world = handler.world();
  const std::string who = handler.Where() + ": ";
  SetActive(hub.EmptyPanel, true);

  // Placed before it is activated below, so that it appears at the spot. A set without a dummy is
  // passed over without a log line.
  if (eng::SceneObject* spot = world.FindWithTag("Parking"); spot && set.dummy)
    MoveToPose(*set.dummy, *spot);
  else if (!spot)
    handler.log().Info(who + "no object tagged \"Parking\"; the vehicle is left where it is");
  if (set.hidesParkingZone) zone.SetActive(false);
  SetActive(set.dummy, true);

  // Looked up after the dummy has moved, so a marker attached to the dummy gives its place at the
  // parking spot.
  if (eng::SceneObject* door = world.FindWithTag("RidePos"); door && hub.Player)
    MoveToPose(*hub.Player, *door);
  else if (!door)
    handler.log().Info(who + "no object tagged \"RidePos\"; the player gets off where it is");
  SetActive(hub.Player, true);
  SetActive(hub.PlayerCamera, true);

  if (hub.PlayerCanvas) {
    if (eng::SceneObject* root = hub.PlayerCanvas->object().parent()) {
      // Both calls are needed: a root that is already active goes through a deactivation and a new
      // activation.
      root->SetActive(false);
      root->SetActive(true);
    }
    hub.PlayerCanvas->SetEnabled(true);
  }

  SetActive(set.live, false);
  SetActive(set.camera, false);
  Enable(set.controls, false);

  // From level 2 on the player walks on carrying the pizza.
  if (LevelSelectionHandler::Level_No > 1) SetCarryWeight(1.0f);

  if (hub.navigation_system) {
    eng::Camera* cam =
        hub.PlayerCamera ? hub.PlayerCamera->GetComponentInChildren<eng::Camera>(true) : nullptr;
    // A player without a camera clears the navigation's handle instead of leaving the previous
    // camera in it.
    hub.navigation_system->playerCamera =
        cam ? cam->HandleAs<eng::Camera>() : eng::Handle<eng::Camera>();
    hub.navigation_system->playerController = hub.Player;
  }
}

}  // namespace

VehicleSet VanSet(const Game_Controller& hub) {
  return {hub.DummyVan, hub.pizza_Van, hub.vanCamera, hub.vanController, false};
}

VehicleSet BikeSet(const Game_Controller& hub) {
  const int v = Character_Selection::character_no;
  // One selection number indexes both lists, so the dummy matches the ridden bike. Of the three
  // sets, this one alone hides the parking zone.
  return {At(hub.dummybikes, v), At(hub.playerBikes, v), hub.bikeCamera, hub.bikeController, true};
}

VehicleSet HeliSet(const Game_Controller& hub) {
  return {hub.DummyHelicopter, hub.helicopter, hub.helicopterCamera, hub.heliController, false};
}

VehicleZone EnterVehicleZone(eng::Component& handler, eng::SceneObject& zone,
                             const VehicleSet& set) {
  Game_Controller* hub = Game_Controller::instance.get();
  if (!hub) return VehicleZone::Other;
  if (zone.CompareTag("Parking")) {
    ParkingArrival(handler, *hub, zone, set);
    return VehicleZone::Parked;
  }
  if (zone.CompareTag("Failed")) {
    Enable(set.controls, false);
    // Set on entry, while the hub's LevelFailed follows only when the routine's wait is over.
    Game_Controller::isfailed = true;
    handler.world().SetTimeScale(0.3);
    handler.StartRoutine(VehicleLevelFail(handler.world()), "levelFail");
    return VehicleZone::Failed;
  }
  return VehicleZone::Other;
}

eng::Routine VehicleLevelFail(eng::World& world) {
  // At the 0.3 time scale set on entry, 0.9 s of game time lasts about 3 s of real time.
  co_await eng::WaitSeconds{0.9};
  world.SetTimeScale(1.0);
  // The hub is fetched after the wait, as it may have gone meanwhile; normal speed is back either
  // way.
  if (Game_Controller* hub = Game_Controller::instance.get()) hub->LevelFailed();
}

}  // namespace game
