// A pointer that turns towards the object tagged "target", found again when it is replaced.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace game {

class Direction_Arroq : public eng::Component {
 public:
  eng::ObjectHandle _target;

  void OnStart() override;
  void OnUpdate() override;
};

}  // namespace game
