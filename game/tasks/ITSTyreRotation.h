// Keeps a wheel mesh turned like the wheel object it dresses.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace game {

class ITSTyreRotation : public eng::Component {
 public:
  eng::ObjectHandle Tyre;

  void OnUpdate() override;
};

}  // namespace game
