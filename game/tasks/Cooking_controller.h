// One cooking step: while its task button is held the character plays the task and the bar
// fills over 6 s of game time; a full bar finishes the step.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "game/tasks/TaskType.h"

namespace eng {
class Animator;
class Image;
class Label;
}  // namespace eng

namespace game {

class Cooking_controller : public eng::Component {
 public:
  TaskType taskType = TaskType::Cutting;
  eng::Handle<eng::Animator> anim;
  eng::Handle<eng::Image> CookingImg;
  bool IsPressed = false;
  std::vector<eng::ObjectHandle> enableObjects;
  std::vector<eng::ObjectHandle> disableObjects;
  eng::ObjectHandle taskbtn;
  eng::Handle<eng::Label> textPanel;
  std::string nextTask;

  void OnWake() override;
  void OnStart() override;
  void OnUpdate() override;

  // Bound to the task button: true on press, false on release.
  void PlayAnimation(bool val);

 private:
  void Complete();
  bool done_ = false;  // a step finishes once, even if its button stays held
};

}  // namespace game
