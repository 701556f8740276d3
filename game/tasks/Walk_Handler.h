// A character that walks to a target while the class-wide flag is set. The walk never ends by
// itself: at the target the character stays there, still walking on the spot.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace game {

class Walk_Handler : public eng::Component {
 public:
  static eng::Handle<Walk_Handler> instace;  // the one that woke last
  static bool IsMove;  // every walker moves while set; set by the vehicle's boarding wait

  eng::ObjectHandle target;
  float Speed = 0.005f;  // world units per frame
  std::vector<eng::ObjectHandle> Obj_Active;
  std::vector<eng::ObjectHandle> ObjectDiactive;

  void OnWake() override;
  void OnStart() override;
  void OnUpdate() override;
};

}  // namespace game
