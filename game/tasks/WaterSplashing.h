// A short-lived water splash: flickers left and right every 0.1 s and is gone 4 s after it was
// activated.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"

namespace eng {
class SpriteRenderer;
}

namespace game {

class WaterSplashing : public eng::Component {
 public:
  eng::Handle<eng::SpriteRenderer> watersprite;  // its own object's, taken when it starts

  void OnEnable() override;
  void OnStart() override;

  eng::Routine Water_Off();
  void splashing();
};

}  // namespace game
