/*
 * Steps a task-based level through its list of objectives one at a time. Init switches them all
 * off and enables the first; ObjectiveComplete switches them off, moves currentObjective on and
 * enables the next. An objective with a cutscene starts that; otherwise its text is queued and
 * GameManager starts play. Init and CheckForObjectives do nothing on a level that is not
 * task-based.
 */
#include "game/missions/LevelController.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "game/missions/GameManager.h"
#include "game/missions/ObjecttiveController.h"
#include "game/missions/UiController.h"

namespace game {

void LevelController::OnWake() {
  if (!isTaskBasedLevel) return;
  const std::string where = Where() + ": ";
  if (objectivesForThisLevel.empty()) log().Info(where + "field 'objectivesForThisLevel' is empty");
  if (ObjectivesDescription.size() < objectivesForThisLevel.size())
    log().Info(where + "field 'ObjectivesDescription' has " +
               std::to_string(ObjectivesDescription.size()) + " entries for " +
               std::to_string(objectivesForThisLevel.size()) + " objectives");
  for (std::size_t i = 0; i < objectivesForThisLevel.size(); ++i) {
    eng::SceneObject* o = objectivesForThisLevel[i].get();
    if (!o || !o->GetComponent<ObjecttiveController>())
      log().Info(where + "field 'objectivesForThisLevel' entry " + std::to_string(i) +
                 (o ? " has no ObjecttiveController" : " is empty"));
  }
}

void LevelController::Init() {
  if (!isTaskBasedLevel) return;
  currentObjective = 0;
  DisableAllObjectives();
  EnableNextObject();
}

void LevelController::DisableAllObjectives() {
  for (const eng::ObjectHandle& o : objectivesForThisLevel)
    if (eng::SceneObject* obj = o.get()) obj->SetActive(false);
}

void LevelController::EnableNextObject() {
  log().Info("enabling next objective");
  // currentObjective already points at the objective to enable. With three objectives it reaches 3
  // after the last one, and this test ends the sequence.
  if (currentObjective < 0 || currentObjective >= static_cast<int>(objectivesForThisLevel.size()))
    return;
  eng::SceneObject* objective =
      objectivesForThisLevel[static_cast<std::size_t>(currentObjective)].get();
  if (!objective) return;
  ObjecttiveController* controller = objective->GetComponent<ObjecttiveController>();
  if (controller && controller->cutSceneForThisObjective) {
    // The cutscene's DestroyObject hands play back; no objective text meanwhile.
    objective->SetActive(true);
    controller->cutSceneForThisObjective->SetActive(true);
    return;
  }
  ShowEachObjectiveText();
  objective->SetActive(true);
  // The empty handle means there is no cutscene to destroy; the call only brings the fade and the
  // controls.
  if (GameManager* host = GameManager::instance.get()) host->StartGamePlay({});
}

void LevelController::ShowEachObjectiveText() {
  // ShowPanel reads currentObjective when the second is over, not now, so it shows the text of
  // whichever objective is current then.
  Invoke("ShowPanel", 1.0);
}

void LevelController::ShowPanel() {
  UiController* ui = UiController::instance.get();
  if (!ui) return;
  if (currentObjective < 0 || currentObjective >= static_cast<int>(ObjectivesDescription.size())) {
    log().Info(Where() + ": no entry " + std::to_string(currentObjective) +
               " in field 'ObjectivesDescription'");
    return;
  }
  ui->ShowObjectivePanel(ObjectivesDescription[static_cast<std::size_t>(currentObjective)]);
}

void LevelController::ObjectiveComplete() {
  DisableAllObjectives();
  // The index stops at the list size, so further calls only switch the objectives off again.
  if (currentObjective < static_cast<int>(objectivesForThisLevel.size())) {
    ++currentObjective;
    EnableNextObject();
  }
}

void LevelController::CheckForObjectives() {
  if (isTaskBasedLevel) ObjectiveComplete();
}

}  // namespace game
