/*
 * Plays animation states by name on the Animator found at start, moving the child to the bed first
 * when the state is "WakeUp".
 */
#include "game/tasks/Child_Anim.h"

#include "engine/core/SceneObject.h"
#include "engine/media/Media.h"
#include "engine/world/World.h"
#include "game/tasks/HomeHelpers.h"

namespace game {

void Child_Anim::OnStart() {
  auto* a = object().GetComponent<eng::Animator>();
  if (!a) ReportField(*this, "no Animator on its own object");
  anim = a ? a->HandleAs<eng::Animator>() : eng::Handle<eng::Animator>();
}

void Child_Anim::Anim_Play(std::string _anim) {
  if (_anim == "WakeUp") {
    if (eng::SceneObject* bed = world().Find("ChildsleepPos")) {
      transform().SetPosition(bed->transform().position());
      transform().SetRotation(bed->transform().rotation());
    } else {
      // A missing bed is reported, but the state still plays where the child stands.
      ReportField(*this, "\"WakeUp\" needs an active object named 'ChildsleepPos'");
    }
  }
  // The name is moved from here, so it must not be read afterwards.
  if (anim) anim->Play(std::move(_anim));
}

}  // namespace game
