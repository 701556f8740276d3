/*
 * Each activation makes this object a child of _player and places it at the offset. With
 * IsFollowing set it is placed again after each frame's updates.
 */
#include "game/tasks/NPCFollow.h"

#include "engine/core/SceneObject.h"
#include "game/tasks/HomeHelpers.h"

namespace game {

void NPCFollow::OnEnable() {
  if (!_player) {
    ReportField(*this, "field '_player' is not set; nothing to follow");
    return;
  }
  object().SetParent(_player.get());
  Place();
}

void NPCFollow::OnAfterUpdate() {
  if (_player && IsFollowing) Place();
}

void NPCFollow::Place() {
  const eng::Transform& p = _player->transform();
  transform().SetPosition(p.position() + glm::vec3(x, y, z));
  transform().SetRotation(p.rotation());
}

}  // namespace game
