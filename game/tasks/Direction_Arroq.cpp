/*
 * Keeps a handle to one tagged object and turns its own transform towards that object's position.
 * The start does the first search; while the handle stays empty each update searches again, so a
 * target that appears late is still picked up.
 */
#include "game/tasks/Direction_Arroq.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/world/World.h"

namespace game {

namespace {
eng::ObjectHandle FindTarget(eng::World& world) {
  eng::SceneObject* t = world.FindWithTag("target");
  return t ? t->handle() : eng::ObjectHandle();
}
}  // namespace

void Direction_Arroq::OnStart() {
  _target = FindTarget(world());
  if (!_target)
    log().Info(Where() +
               ": no object tagged \"target\" for field '_target'; the pointer waits for one");
}

void Direction_Arroq::OnUpdate() {
  // A destroyed target hands over to the next object tagged "target".
  if (!_target) _target = FindTarget(world());
  if (!_target) return;
  const glm::vec3 at = _target->transform().position();
  // Two points that coincide give no direction to look along, so the present rotation is kept.
  if (glm::length(at - transform().position()) > 1e-5f) transform().LookAt(at);
}

}  // namespace game
