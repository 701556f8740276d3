// A second scripted walker with its own class-wide flag: while set, it switches to the
// companion's own camera and walks as Walk_Handler does. Nothing in the game sets the flag;
// scenes and scripts may.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace game {

class Companion_Handler : public eng::Component {
 public:
  static eng::Handle<Companion_Handler> instace;
  static bool IsMove;

  eng::ObjectHandle target;
  float Speed = 0.005f;  // world units per frame
  std::vector<eng::ObjectHandle> Obj_Active;
  std::vector<eng::ObjectHandle> ObjectDiactive;
  eng::ObjectHandle innercam;  // the companion's camera

  void OnWake() override;
  void OnStart() override;
  void OnUpdate() override;
};

}  // namespace game
