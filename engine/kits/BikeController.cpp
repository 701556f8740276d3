#include "engine/kits/BikeController.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/world/World.h"

namespace eng {

void BikeController::ExtraMotion(float dt) {
  const float steer = world().input().GetAxis("Horizontal");
  const float want =
      maxSpeed > 0.0f ? steer * leanAngle * std::clamp(speed / maxSpeed, 0.0f, 1.0f) : 0.0f;
  // Settle towards the wanted lean within about a quarter of a second.
  lean += (want - lean) * std::min(1.0f, dt * 4.0f);
  if (rider) {
    const glm::vec3 e = rider->transform().localEulerAngles();
    rider->transform().SetLocalEulerAngles(glm::vec3(e.x, e.y, -lean));
  }
}

}  // namespace eng
