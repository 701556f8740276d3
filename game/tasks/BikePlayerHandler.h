// The ridden bike: seats the chosen rider and points the bike camera at the chosen bike when it
// starts, and handles the parking and failure zones.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"

namespace eng {
class BikeCamera;
class BikeSwitcher;
}  // namespace eng

namespace game {

class BikePlayerHandler : public eng::Component {
 public:
  eng::ObjectHandle pizzaBoy;   // inactive at first; its first child is the rider's body
  eng::ObjectHandle pizzaGirl;  // likewise
  eng::Handle<eng::BikeCamera> bikeCam;
  eng::Handle<eng::BikeSwitcher> bike_Switch;

  void OnStart() override;
  void OnTriggerEnter(eng::Collider& other) override;

  void Init_Bikers();
  eng::Routine levelFail();
};

}  // namespace game
