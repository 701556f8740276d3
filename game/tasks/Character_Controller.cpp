/*
 * Switches rideBtn on and off as colliders tagged "RidePos" enter and leave, and keeps a
 * class-wide handle to the character that woke last; an unset button is skipped.
 */
#include "game/tasks/Character_Controller.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"

namespace game {

eng::Handle<Character_Controller> Character_Controller::instance;

void Character_Controller::OnWake() {
  instance = HandleAs<Character_Controller>();
}

void Character_Controller::OnTriggerEnter(eng::Collider& other) {
  if (other.object().CompareTag("RidePos") && rideBtn) rideBtn->SetActive(true);
}

void Character_Controller::OnTriggerLeave(eng::Collider& other) {
  if (other.object().CompareTag("RidePos") && rideBtn) rideBtn->SetActive(false);
}

}  // namespace game
