// Carry-over state of the mission framework's objective display.
#pragma once

#include "engine/core/Component.h"

namespace game {

class GlobalScripts : public eng::Component {
 public:
  static int CurrLevelIndex;  // level index of the objective display; nothing changes it yet
};

}  // namespace game
