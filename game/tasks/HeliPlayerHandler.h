// The flown helicopter: handles the parking and failure zones.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace game {

class HeliPlayerHandler : public eng::Component {
 public:
  void OnTriggerEnter(eng::Collider& other) override;
  eng::Routine levelFail();
};

}  // namespace game
