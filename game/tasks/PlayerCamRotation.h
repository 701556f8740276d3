// Drag-to-look for the walking player's camera pivot: the horizontal drag turns the pivot, the
// vertical drag moves the third-person camera's look offset within its bounds.
#pragma once

#include "engine/core/Component.h"

namespace game {

class PlayerCamRotation : public eng::Component {
 public:
  float rotationSpeed = 0.02f;  // degrees per unit of horizontal drag
  float MinY = -10.0f;          // the offset stays at or above -MinY
  float MaxY = 40.0f;

  void OnUpdate() override;
};

}  // namespace game
