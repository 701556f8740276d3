/*
 * Steers the car in the ground plane, one decision per update. OnWake tags the object and logs
 * missing waypoints; OnUpdate picks the next waypoint that is set, and either counts it as reached
 * or turns and drives towards it. The index next carries the route's progress between frames, and
 * arrived ends the driving for good when loop is off.
 */
#include "engine/kits/TrafficCar.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/world/World.h"

namespace eng {

void TrafficCar::OnWake() {
  object().SetTag("TrafficCar");
  if (waypoints.empty()) log().Info(Where() + ": field 'waypoints' is empty; it stands");
  for (std::size_t i = 0; i < waypoints.size(); ++i)
    if (!waypoints[i])
      log().Info(Where() + ": field 'waypoints' entry " + std::to_string(i) +
                 " is not set; it is skipped");
}

void TrafficCar::OnUpdate() {
  const int count = static_cast<int>(waypoints.size());
  if (arrived || count == 0) return;
  // Skip missing waypoints, at most once round the route.
  for (int tries = 0; tries < count && !waypoints[static_cast<std::size_t>(next % count)]; ++tries)
    next = (next + 1) % count;
  SceneObject* goal = waypoints[static_cast<std::size_t>(next % count)].get();
  // Still null when no entry is set, since the search then gives up after one round.
  if (!goal) return;

  const float dt = static_cast<float>(world().time().deltaTime);
  Transform& t = transform();
  glm::vec3 to = goal->transform().position() - t.position();
  to.y = 0.0f;
  const float dist = glm::length(to);
  if (dist <= reach) {
    if (next + 1 < count || loop) {
      next = (next + 1) % count;
    } else {
      arrived = true;
    }
    return;
  }
  // Turn towards the waypoint by at most turnRate, then drive along the facing.
  const float want = glm::degrees(std::atan2(to.x, to.z));
  const float have = t.eulerAngles().y;
  // Brings the turn into the half circle either way: want 170 and have -170 give 340, then 880,
  // 160 and at last -20 degrees, not 340.
  float diff = std::fmod(want - have + 540.0f, 360.0f) - 180.0f;
  const float maxTurn = turnRate * dt;
  diff = std::clamp(diff, -maxTurn, maxTurn);
  t.Rotate(glm::vec3(0.0f, diff, 0.0f), Space::World);
  // Capped at the distance left, so a long frame cannot carry the step past it.
  const float stepLen = std::min(speed * dt, dist);
  t.SetPosition(t.position() + t.forward() * stepLen);
}

}  // namespace eng
