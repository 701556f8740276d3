// An animal that alternates between an eating clip and an idle clip every 4 s.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace eng {
class LegacyAnimation;
}

namespace game {

class AnimalAI : public eng::Component {
 public:
  eng::Handle<eng::LegacyAnimation> Anim;  // its own object's, taken when it starts
  int n = 0;                               // 0: the eating clip next, 1: the idle clip next
  std::vector<std::string> _animtion;      // [eating clip, idle clip]

  void OnWake() override;
  void OnStart() override;
  void Animal_AI();
};

}  // namespace game
