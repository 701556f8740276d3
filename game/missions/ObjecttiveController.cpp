/*
 * Shows an objective's optional cutscene and runs its lever sequence: a routine that animates the
 * lever, then the door, and then tells the level host that the level is complete.
 */
#include "game/missions/ObjecttiveController.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/media/Media.h"
#include "game/missions/GameManager.h"

namespace game {

namespace {
void EnableAnimator(const eng::ObjectHandle& object) {
  if (eng::SceneObject* o = object.get())
    if (auto* anim = o->GetComponent<eng::Animator>()) anim->SetEnabled(true);
}
}  // namespace

void ObjecttiveController::ShowCutSceneOfThisObjective() {
  if (eng::SceneObject* cutscene = cutSceneForThisObjective.get()) cutscene->SetActive(true);
}

void ObjecttiveController::LeverActivate() {
  StartRoutine(LeverSequence(), "LeverSequence");
}

// An empty handle skips its animation but not the wait after it, so the host is told 1.2 + 2.0 =
// 3.2 seconds after the start either way.
eng::Routine ObjecttiveController::LeverSequence() {
  if (eng::SceneObject* lever = leverObjForThisLevel.get()) lever->SetActive(true);
  EnableAnimator(leverObjForThisLevel);
  co_await eng::WaitSeconds{kLeverTime};
  EnableAnimator(leverDoorForThisLevel);
  co_await eng::WaitSeconds{kDoorTime};
  if (GameManager* host = GameManager::instance.get())
    host->LevelComplete();
  else
    log().Info(Where() + ": no level host to complete");
}

}  // namespace game
