// Removes a timed object after destroyTime; on a cutscene (tag "Cutscene") it hands play back to
// the level host instead, which removes the cutscene a second later.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"

namespace game {

class DestroyObject : public eng::Component {
 public:
  float destroyTime = 5.0f;
  eng::ObjectHandle extraObject;  // may be empty

  static constexpr const char* kCutsceneTag = "Cutscene";

  void OnStart() override;
  void DestroyThisObj();
  eng::Routine HandBackAfterCutscene();
};

}  // namespace game
