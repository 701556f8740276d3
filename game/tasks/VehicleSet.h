// Parking arrival and failure of a ridden vehicle, shared by the van, bike and helicopter
// handlers. A vehicle set is the hub objects one vehicle brings into play, switched as a whole.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"

namespace eng {
class Canvas;
class SceneObject;
class World;
}  // namespace eng

namespace game {

class Game_Controller;

struct VehicleSet {
  eng::ObjectHandle dummy;            // left at the parking spot
  eng::ObjectHandle live;             // the ridden vehicle
  eng::ObjectHandle camera;           // the vehicle camera
  eng::Handle<eng::Canvas> controls;  // the vehicle's controls overlay (enabled, not activated)
  bool hidesParkingZone = false;      // the zone entered is deactivated on arrival
};

VehicleSet VanSet(const Game_Controller& hub);
// The bike of the vehicle selection; entries past the hub's lists read empty.
VehicleSet BikeSet(const Game_Controller& hub);
VehicleSet HeliSet(const Game_Controller& hub);

enum class VehicleZone { Other, Parked, Failed };

// A body entered the vehicle's trigger zone: a "Parking" zone runs the parking arrival, a
// "Failed" zone the failure, which starts the routine "levelFail" on the handler. Any other tag
// does nothing; "Parking" is tested first. Without the hub nothing happens.
VehicleZone EnterVehicleZone(eng::Component& handler, eng::SceneObject& zone,
                             const VehicleSet& set);

// The failure's end: 0.9 s of game time later, normal speed and the hub's LevelFailed.
eng::Routine VehicleLevelFail(eng::World& world);

}  // namespace game
