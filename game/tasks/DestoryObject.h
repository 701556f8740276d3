// A clean-up zone on the roads: traffic cars that drive into it are switched off.
#pragma once

#include "engine/core/Component.h"

namespace game {

class DestoryObject : public eng::Component {
 public:
  void OnTriggerEnter(eng::Collider& other) override;
};

}  // namespace game
