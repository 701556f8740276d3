// The hand-held copies of the kitchen items on a player character model.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace game {

class Hand_objects : public eng::Component {
 public:
  static eng::Handle<Hand_objects> instance;  // the holder that woke last

  eng::ObjectHandle MenuCard;
  eng::ObjectHandle Knife;
  eng::ObjectHandle Spoon;
  eng::ObjectHandle spiceContainer;
  eng::ObjectHandle Pan;
  eng::ObjectHandle Pizza;

  void OnWake() override;
};

}  // namespace game
