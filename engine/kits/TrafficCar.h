// A car of the traffic system: drives its route of waypoints at a steady speed, turning towards
// the next one, and carries the tag "TrafficCar" so clean-up zones can recognise it.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace eng {

class TrafficCar : public Component {
 public:
  std::vector<ObjectHandle> waypoints;
  float speed = 6.0f;       // metres per second
  float turnRate = 120.0f;  // degrees per second
  float reach = 0.5f;       // a waypoint counts as reached this close
  bool loop = true;         // after the last waypoint, start the route again
  int next = 0;             // index of the waypoint driven to
  bool arrived = false;     // the end of a route without loop

  void OnWake() override;
  void OnUpdate() override;
};

}  // namespace eng
