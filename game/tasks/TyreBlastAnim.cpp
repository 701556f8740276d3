/*
 * Each enabling starts the PlayerActive routine, a fixed timeline: the door flag is set after 6.5
 * s and cleared at 8 s, and straight after that the hub's player, camera and canvas take over from
 * the dummy camera. Last, the player takes the pose of the level's entry in `Player_Positions`.
 * Without a hub the routine ends once the door is shut.
 */
#include "game/tasks/TyreBlastAnim.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/media/Media.h"
#include "engine/ui/Ui.h"
#include "engine/world/World.h"
#include "game/frontend/LevelSelectionHandler.h"
#include "game/gameplay/Game_Controller.h"

namespace game {

namespace {

// Called again after each wait, so no pointer is held while the car could be destroyed. If the
// car, its second child or the animator is missing, it logs that and returns null, and the
// timeline runs on.
eng::Animator* DoorAnimator(TyreBlastAnim& self) {
  eng::SceneObject* car = self.world().Find("DummyCar");
  eng::SceneObject* door = car ? car->child(1) : nullptr;
  eng::Animator* anim = door ? door->GetComponent<eng::Animator>() : nullptr;
  if (!anim)
    self.log().Info(self.Where() + ": no animation controller on the second child of \"DummyCar\"");
  return anim;
}

}  // namespace

void TyreBlastAnim::OnEnable() {
  StartRoutine(PlayerActive(), "PlayerActive");
}

eng::Routine TyreBlastAnim::PlayerActive() {
  co_await eng::WaitSeconds{6.5};
  if (eng::Animator* anim = DoorAnimator(*this)) anim->SetBool("LeftDoorOpen", true);
  co_await eng::WaitSeconds{1.5};
  if (eng::Animator* anim = DoorAnimator(*this)) anim->SetBool("LeftDoorOpen", false);

  Game_Controller* hub = Game_Controller::instance.get();
  if (!hub) co_return;
  if (hub->EmptyPanel) hub->EmptyPanel->SetActive(true);
  if (eng::SceneObject* cam = world().Find("DummyCamera"))
    cam->SetActive(false);
  else
    log().Info(Where() + ": no object named \"DummyCamera\"");
  if (hub->Player) hub->Player->SetActive(true);
  if (hub->PlayerCamera) hub->PlayerCamera->SetActive(true);
  if (hub->PlayerCanvas) hub->PlayerCanvas->SetEnabled(true);

  const int level = LevelSelectionHandler::Level_No;
  const auto& spawns = hub->Player_Positions;
  // Level 3 needs at least four entries with the fourth one set; the player is already active
  // here, so without it only the move is skipped.
  if (level < 0 || level >= static_cast<int>(spawns.size()) ||
      !spawns[static_cast<std::size_t>(level)]) {
    log().Info(Where() + ": hub field 'Player_Positions' has no entry " + std::to_string(level) +
               "; the player stays where it is");
    co_return;
  }
  if (hub->Player) {
    const eng::Transform& spawn = spawns[static_cast<std::size_t>(level)]->transform();
    hub->Player->transform().SetPosition(spawn.position());
    hub->Player->transform().SetRotation(spawn.rotation());
  }
}

}  // namespace game
