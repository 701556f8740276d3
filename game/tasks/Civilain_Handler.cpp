#include "game/tasks/Civilain_Handler.h"

#include "engine/core/SceneObject.h"
#include "engine/media/Media.h"
#include "engine/physics/Collider.h"
#include "engine/world/World.h"

namespace game {

void Civilain_Handler::OnCollisionEnter(eng::Collider& other) {
  // The name, not the tag: only the player's vehicle body is named so.
  if (other.object().name() != "CarDodge") return;
  if (auto* anim = object().GetComponent<eng::Animator>()) anim->SetBool("Dead", true);
  if (hitSound) hitSound->object().SetActive(true);
  world().Destroy(object(), 0.006);
}

}  // namespace game
