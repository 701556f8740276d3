/*
 * A missing `ChildBag` is only reported on waking: the pickup still switches on the other objects
 * and, last, switches off the bag in the scene.
 */
#include "game/tasks/SchoolBagPick.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "game/gameplay/Game_Controller.h"
#include "game/tasks/HomeHelpers.h"

namespace game {

void SchoolBagPick::OnWake() {
  if (!ChildBag) ReportField(*this, "field 'ChildBag' is not set");
}

void SchoolBagPick::OnTriggerEnter(eng::Collider& other) {
  if (!other.object().CompareTag("Hand")) return;
  ShowEmptyPanel();
  if (ChildBag) ChildBag->SetActive(true);
  SetAllActive(Active_obj, true);
  object().SetActive(false);
}

}  // namespace game
