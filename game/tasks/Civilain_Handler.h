// A pedestrian who falls when the player's vehicle (the object named "CarDodge") hits them.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace eng {
class AudioSource;
}

namespace game {

class Civilain_Handler : public eng::Component {
 public:
  eng::Handle<eng::AudioSource> hitSound;  // optional; its object is switched on at the hit

  void OnCollisionEnter(eng::Collider& other) override;
};

}  // namespace game
