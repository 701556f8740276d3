/*
 * Plays "Drink" once at start on its own object's Animator, or logs an error when there is none.
 */
#include "game/tasks/DummyPlayer.h"

#include "engine/core/SceneObject.h"
#include "engine/media/Media.h"
#include "game/tasks/HomeHelpers.h"

namespace game {

void DummyPlayer::OnStart() {
  if (auto* anim = object().GetComponent<eng::Animator>())
    anim->Play("Drink");
  else
    ReportField(*this, "no Animator on its own object");
}

}  // namespace game
