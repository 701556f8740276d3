// A blinking marker on food in the scene.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace game {

class FoodItem : public eng::Component {
 public:
  eng::ObjectHandle FoodBox;  // its mesh renderer blinks

  void OnWake() override;
  void OnStart() override;
  void blinking();
};

}  // namespace game
