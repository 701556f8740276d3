// A trigger zone that raises its scene-wired events when a body of the given tag enters or
// leaves it: how a level's hazards, enemies, waypoints and levers reach the level host's
// operations, which no code of the framework calls.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace game {

class TouchZone : public eng::Component {
 public:
  std::string touchTag = "Player";
  eng::Event onEnter;
  eng::Event onLeave;

  void OnTriggerEnter(eng::Collider& other) override;
  void OnTriggerLeave(eng::Collider& other) override;
};

}  // namespace game
