// The child: the scene's events play its animation states by name.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace eng {
class Animator;
}

namespace game {

class Child_Anim : public eng::Component {
 public:
  eng::Handle<eng::Animator> anim;  // its own object's, taken when it starts

  void OnStart() override;
  // "WakeUp" first puts the child at the bed (the object named "ChildsleepPos").
  void Anim_Play(std::string _anim);
};

}  // namespace game
