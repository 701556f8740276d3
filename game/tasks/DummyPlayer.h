// A player figure that only drinks.
#pragma once

#include "engine/core/Component.h"

namespace game {

class DummyPlayer : public eng::Component {
 public:
  void OnStart() override;
};

}  // namespace game
