// The walking player's controller: turns with the "Horizontal" axis and walks along its own
// facing with the "Vertical" axis, in game time, while it is live.
#pragma once

#include "engine/core/Component.h"

namespace eng {

class WalkingController : public Component {
 public:
  float speed = 3.0f;       // metres per second at full axis
  float turnRate = 120.0f;  // degrees per second at full axis

  void OnUpdate() override;
};

}  // namespace eng
