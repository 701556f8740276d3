// A door's trigger zone: once the player has entered it, the hub's door control opens the door.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"

namespace eng {
class Animator;
class Collider;
}  // namespace eng

namespace game {

class Door_Action : public eng::Component {
 public:
  static eng::Handle<Door_Action> instance;  // the door zone that woke last

  eng::Handle<eng::Animator> _door;
  eng::ObjectHandle door_knob;  // optional: the player turns to face it
  bool innertriger = false;     // inner side: "DoorInside", else "DoorOutside"
  std::vector<eng::ObjectHandle> ActiveObjs;
  std::vector<eng::ObjectHandle> DeactiveObjs;
  bool _this = false;  // the player has entered this zone

  void OnWake() override;
  void OnTriggerEnter(eng::Collider& other) override;
  void OnTriggerLeave(eng::Collider& other) override;

  void Open();
  eng::Routine Open_Delay();
};

}  // namespace game
