/*
 * Waits destroyTime from OnStart, then takes one of two ways chosen by the object's tag: a
 * cutscene passes itself to GameManager::StartGamePlay, anything else destroys extraObject and
 * itself.
 */
#include "game/missions/DestroyObject.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/world/World.h"
#include "game/missions/GameManager.h"

namespace game {

void DestroyObject::OnStart() {
  if (object().CompareTag(kCutsceneTag))
    StartRoutine(HandBackAfterCutscene(), "HandBackAfterCutscene");
  else
    Invoke("DestroyThisObj", destroyTime);
}

eng::Routine DestroyObject::HandBackAfterCutscene() {
  co_await eng::WaitSeconds{destroyTime};
  if (GameManager* host = GameManager::instance.get()) {
    host->StartGamePlay(object().handle());
  } else {
    // With no host to schedule the removal, the cutscene has to destroy itself.
    log().Info(Where() + ": no level host to hand play back to");
    world().Destroy(object());
  }
}

void DestroyObject::DestroyThisObj() {
  if (eng::SceneObject* extra = extraObject.get()) world().Destroy(*extra);
  world().Destroy(object());
}

}  // namespace game
