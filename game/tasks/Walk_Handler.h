// A character that walks to a target while the class-wide flag is set. Only the carry-over flag
// is here for now; the walking itself comes with the level tasks.
#pragma once

#include "engine/core/Component.h"

namespace game {

class Walk_Handler : public eng::Component {
 public:
  static bool IsMove;  // the scripted walker may move; set by the vehicle's boarding wait
};

}  // namespace game
