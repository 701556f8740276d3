// On the player character: shows the ride button while the character stands at a vehicle's
// ride spot.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace game {

class Character_Controller : public eng::Component {
 public:
  static eng::Handle<Character_Controller> instance;

  eng::ObjectHandle rideBtn;

  void OnWake() override;
  void OnTriggerEnter(eng::Collider& other) override;
  void OnTriggerLeave(eng::Collider& other) override;
};

}  // namespace game
