/*
 * After the updates, picks a destination and publishes its distance and direction from the player.
 * An explicit target wins; otherwise the nearest active NavigationTarget is searched for in a
 * cached list of handles. The cache is rebuilt when the world's structure version changes.
 */
#include "engine/kits/NavigationMarkerSystem.h"

#include <limits>

#include "engine/core/SceneObject.h"
#include "engine/kits/NavigationTarget.h"
#include "engine/media/Media.h"
#include "engine/world/World.h"

namespace eng {

const std::vector<Handle<NavigationTarget>>& NavigationMarkerSystem::Targets() {
  const std::uint64_t version = world().structureVersion();
  if (targetsKnown_ && version == targetsVersion_) return targets_;
  targets_.clear();
  world().ForEachObject([&](SceneObject& o) {
    for (NavigationTarget* t : o.GetComponents<NavigationTarget>())
      targets_.push_back(t->HandleAs<NavigationTarget>());
  });
  targetsVersion_ = version;
  targetsKnown_ = true;
  return targets_;
}

SceneObject* NavigationMarkerSystem::CurrentTarget() {
  if (target) return target.get();
  const glm::vec3 from = playerController->transform().position();
  SceneObject* best = nullptr;
  float bestDistance = std::numeric_limits<float>::max();
  for (const auto& handle : Targets()) {
    NavigationTarget* t = handle.get();
    // Activity is checked here rather than when caching, because the list holds inactive targets
    // too and a handle may have gone empty since.
    if (!t || !t->isActiveAndEnabled()) continue;
    const float d = glm::length(t->object().transform().position() - from);
    if (d < bestDistance) {
      bestDistance = d;
      best = &t->object();
    }
  }
  return best;
}

void NavigationMarkerSystem::OnAfterUpdate() {
  // Cleared first so that both early returns leave tracking false; the distance and direction then
  // keep their old values.
  tracking = false;
  if (!playerCamera || !playerController) return;
  SceneObject* to = CurrentTarget();
  if (!to) return;
  const glm::vec3 offset = to->transform().position() - playerController->transform().position();
  targetDistance = glm::length(offset);
  // A player standing exactly on the target gets a zero direction rather than a division by zero.
  targetDirection = targetDistance > 0.0f ? offset / targetDistance : glm::vec3(0.0f);
  tracking = true;
}

}  // namespace eng
