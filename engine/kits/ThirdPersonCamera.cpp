/*
 * Places the camera on a sphere round a point above the target, using the target's heading plus
 * yaw and a clamped pitch, then blends towards that place and looks at the point.
 */
#include "engine/kits/ThirdPersonCamera.h"

#include <algorithm>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/SceneObject.h"
#include "engine/world/World.h"

namespace eng {

float ThirdPersonCamera::verticalLookOffset = 0.0f;

void ThirdPersonCamera::OnAfterUpdate() {
  if (!target) return;
  const Transform& t = target->transform();
  const glm::vec3 look = t.position() + glm::vec3(0.0f, lookHeight, 0.0f);
  const float heading = t.eulerAngles().y + yaw;
  // Stopping short of 90 degrees keeps the camera from standing straight above or below the point
  // it looks at.
  const float tilt = std::clamp(pitch + verticalLookOffset, -89.0f, 89.0f);
  const glm::vec3 back = Transform::FromEuler(glm::vec3(tilt, heading, 0.0f)) * glm::vec3(0, 0, -1);
  const glm::vec3 wanted = look + back * distance;
  const float blend =
      snapNext_ ? 1.0f : std::min(1.0f, static_cast<float>(world().time().deltaTime) * followSpeed);
  // Cleared only after the target check, so a requested snap waits until there is a target.
  snapNext_ = false;
  transform().SetPosition(transform().position() + (wanted - transform().position()) * blend);
  if (glm::length(look - transform().position()) > 1e-4f) transform().LookAt(look);
}

}  // namespace eng
