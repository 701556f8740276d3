/*
 * Moves the camera a fraction of the way towards a point behind and above the target, then turns
 * it to look.
 */
#include "engine/kits/BikeCamera.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/world/World.h"

namespace eng {

void BikeCamera::Follow(float blend) {
  if (!target) return;
  const Transform& t = target->transform();
  const glm::vec3 wanted = t.position() - t.forward() * distance + glm::vec3(0.0f, height, 0.0f);
  transform().SetPosition(transform().position() + (wanted - transform().position()) * blend);
  const glm::vec3 look = rider ? rider->transform().position() : t.position();
  if (glm::length(look - transform().position()) > 1e-4f) transform().LookAt(look);
}

void BikeCamera::Snap() {
  Follow(1.0f);
}

void BikeCamera::OnAfterUpdate() {
  // At followSpeed 5 and a 0.02 s frame it covers a tenth of the gap; the cap stops a long frame
  // from overshooting.
  Follow(std::min(1.0f, static_cast<float>(world().time().deltaTime) * followSpeed));
}

}  // namespace eng
