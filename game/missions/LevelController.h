// One level of the mission framework: its objective text, an optional intro cutscene and, in a
// task-based level, the objective objects brought into play one at a time.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace game {

class LevelController : public eng::Component {
 public:
  std::string objectString;
  eng::ObjectHandle IntroCutSceneObj;  // may be empty
  std::vector<eng::ObjectHandle> objectivesForThisLevel;
  std::vector<std::string> ObjectivesDescription;  // same indexing as the objective objects
  bool isTaskBasedLevel = false;
  int currentObjective = 0;

  void OnWake() override;

  void Init();
  void DisableAllObjectives();
  void EnableNextObject();
  void ShowEachObjectiveText();
  void ShowPanel();
  void ObjectiveComplete();
  void CheckForObjectives();
};

}  // namespace game
