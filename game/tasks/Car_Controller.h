// The driven pizza van: parking, failure and boarding zones, and the music switched off while
// driving.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"

namespace eng {
class Image;
}

namespace game {

class Car_Controller : public eng::Component {
 public:
  static eng::Handle<Car_Controller> instance;

  float waitngtime = 0.0f;  // seconds spent in a boarding zone, over all visits
  eng::Handle<eng::Image> ParkingSlider;
  eng::ObjectHandle Direction_Arrow;

  void OnWake() override;
  void OnStart() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnTriggerEnter(eng::Collider& other) override;
  void OnTriggerStay(eng::Collider& other) override;
  void OnTriggerLeave(eng::Collider& other) override;

  eng::Routine levelFail();
  eng::Routine Level_Completed();
};

}  // namespace game
