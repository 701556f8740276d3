// The school bag in the scene: the hand picks it up and the child wears it.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace game {

class SchoolBagPick : public eng::Component {
 public:
  eng::ObjectHandle ChildBag;  // the bag on the child
  std::vector<eng::ObjectHandle> Active_obj;

  void OnWake() override;
  void OnTriggerEnter(eng::Collider& other) override;
};

}  // namespace game
