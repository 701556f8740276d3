/*
 * Swaps the chosen vehicle from its parked model to the rideable one. OnStart shows the parked
 * model, and vehicle_Active(true) hides it and turns on the body, camera and controls. Both take
 * the record from Chosen and do nothing when it returns null.
 */
#include "game/gameplay/Vechicle_Handler.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "game/frontend/Character_Selection.h"
#include "game/state/Activation.h"
#include "game/state/Vehicles.h"

namespace game {

namespace {

constexpr int kVehicles = vehicle::kLast + 1;

void SetParentActive(const eng::ObjectHandle& o, bool active) {
  if (o && o->parent()) o->parent()->SetActive(active);
}

}  // namespace

void Vechicle_Handler::OnWake() {
  // A short list is only reported here. Chosen checks the size again, so a missing entry gives
  // null instead of a read past the end.
  if (vehicles.size() < static_cast<std::size_t>(kVehicles))
    log().Error(Where() + ": field 'vehicles' needs " + std::to_string(kVehicles) +
                " entries, has " + std::to_string(vehicles.size()));
}

// The chosen vehicle's record, or null for an index outside 0 to 4 or past the array.
const Vechile_type* Vechicle_Handler::Chosen() const {
  const int v = Character_Selection::character_no;
  if (v < 0 || v >= kVehicles || static_cast<std::size_t>(v) >= vehicles.size()) return nullptr;
  return &vehicles[static_cast<std::size_t>(v)];
}

void Vechicle_Handler::OnStart() {
  if (const Vechile_type* v = Chosen()) {
    SetParentActive(v->dummyModel, true);
    SetActive(v->dummyModel, true);
  }
}

void Vechicle_Handler::vehicle_Active(bool active) {
  // A call with false changes nothing, so it does not bring the parked model back.
  if (!active) return;
  const Vechile_type* v = Chosen();
  if (!v) return;
  SetParentActive(v->dummyModel, false);
  SetActive(v->dummyModel, false);
  SetActive(v->vehicleModel, true);
  SetActive(v->vehicleCamera, true);
  if (v->vehicleCanvas) v->vehicleCanvas->SetEnabled(true);
}

}  // namespace game
