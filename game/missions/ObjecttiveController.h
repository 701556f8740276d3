// An objective object of a task-based level: an optional cutscene and the lever-and-door
// sequence that completes the level.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"

namespace game {

class ObjecttiveController : public eng::Component {
 public:
  eng::ObjectHandle cutSceneForThisObjective;  // may be empty
  eng::ObjectHandle leverObjForThisLevel;      // carries an animation controller
  eng::ObjectHandle leverDoorForThisLevel;     // carries an animation controller

  static constexpr double kLeverTime = 1.2;
  static constexpr double kDoorTime = 2.0;

  void ShowCutSceneOfThisObjective();
  void LeverActivate();
  eng::Routine LeverSequence();
};

}  // namespace game
