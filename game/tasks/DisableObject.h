// A transient panel that hides itself a fixed time after each activation.
#pragma once

#include "engine/core/Component.h"

namespace game {

class DisableObject : public eng::Component {
 public:
  float DisableTime = 1.0f;  // seconds

  void OnEnable() override;
  void DisablePanel();
};

}  // namespace game
