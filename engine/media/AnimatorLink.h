// Passes bool parameters of its object's Animator on to the Animator of another object, so a
// behaviour that sets the bools of its own animator (a task step, a door switch) moves a figure
// or a model that lives elsewhere in the scene. Only changes are passed, so the target's other
// writers keep their values. With a gate, the target reads false for every passed bool while the
// gate is not active in the hierarchy: the figure stops when the task's control goes away, even
// when the bool on the source was never cleared.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace eng {

class AnimatorLink : public Component {
 public:
  ObjectHandle target;             // the object whose Animator receives the bools
  std::vector<std::string> bools;  // the names passed
  ObjectHandle gate;               // optional

  void OnStart() override;
  void OnUpdate() override;

 private:
  std::vector<signed char> passed_;  // what the target was last given per bool; -1: nothing yet
};

}  // namespace eng
