// Blinks the wrong-way warning text: hidden and shown in turn every 0.5 s.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace game {

class WrongWayAlert : public eng::Component {
 public:
  eng::ObjectHandle AlertText;
  bool isOn = false;  // the state the next toggle gives

  void OnStart() override;
  void colorChange();
};

}  // namespace game
