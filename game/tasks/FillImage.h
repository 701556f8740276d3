// An image that fills once, at a steady rate, and then stays as it is left.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace eng {
class Image;
}

namespace game {

class FillImage : public eng::Component {
 public:
  bool isFill = false;
  eng::Handle<eng::Image> img;  // its own object's, taken when it starts
  float Speed = 1.0f;           // fill amount per second

  void OnStart() override;
  void OnUpdate() override;
};

}  // namespace game
