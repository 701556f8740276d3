// An object the hand picks up (a bag, a tyre): switches objects and hides itself.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace game {

class Objects_Handler : public eng::Component {
 public:
  std::vector<eng::ObjectHandle> Active_obj;
  std::vector<eng::ObjectHandle> deactive_obj;

  void OnTriggerEnter(eng::Collider& other) override;
};

}  // namespace game
