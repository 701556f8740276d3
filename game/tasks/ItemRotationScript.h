// A spinner about the world's vertical axis at a steady angular speed, per physics step.
#pragma once

#include "engine/core/Component.h"

namespace game {

class ItemRotationScript : public eng::Component {
 public:
  int speed = 50;  // degrees per second

  void OnStep() override;
};

}  // namespace game
