/*
 * Turns the throttle and steering axes into a signed speed, then a turn, then a step along the new
 * facing, and lastly calls ExtraMotion for subclasses.
 */
#include "engine/kits/ArcadeVehicle.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/world/World.h"

namespace eng {

void ArcadeVehicle::OnUpdate() {
  const float dt = static_cast<float>(world().time().deltaTime);
  const float throttle = world().input().GetAxis("Vertical");
  const float steer = world().input().GetAxis("Horizontal");
  if (throttle != 0.0f) {
    speed += throttle * acceleration * dt;
  } else {
    // Capped at the current speed so coasting stops at exactly 0 instead of swinging past it: at
    // speed 0.01, drag 2 and dt 0.02 it takes off 0.01, not 0.04.
    const float slow = std::min(std::abs(speed), drag * dt);
    speed -= std::copysign(slow, speed);
  }
  speed = std::clamp(speed, -maxSpeed / 3.0f, maxSpeed);
  if (steer != 0.0f && maxSpeed > 0.0f)
    transform().Rotate(glm::vec3(0.0f, steer * turnRate * (speed / maxSpeed) * dt, 0.0f));
  if (speed != 0.0f)
    transform().SetPosition(transform().position() + transform().forward() * (speed * dt));
  ExtraMotion(dt);
}

}  // namespace eng
