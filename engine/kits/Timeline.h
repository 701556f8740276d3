// A timeline asset, placed on an asset object of a scene; the game reads only its length.
#pragma once

#include "engine/core/Component.h"

namespace eng {

class Timeline : public Component {
 public:
  double duration = 0.0;  // seconds
};

}  // namespace eng
