// A row of footstep sprites lit one after another, green on white, to show the way.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace eng {
class SpriteRenderer;
}

namespace game {

class FootStepHighlight : public eng::Component {
 public:
  std::vector<eng::Handle<eng::SpriteRenderer>> footsprite;  // in walking order
  float directionspeed = 0.5f;                               // seconds between steps, above 0
  int n = 0;                                                 // the lit footstep

  void OnWake() override;
  void OnStart() override;
  void pointing();
};

}  // namespace game
