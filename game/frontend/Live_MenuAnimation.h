#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"

namespace eng {
class LegacyAnimation;
}

namespace game {

// Cycles the menu's animated objects: each is shown for the length of its clip, then the next.
class Live_MenuAnimation : public eng::Component {
 public:
  std::vector<eng::Handle<eng::LegacyAnimation>> _animations;  // each on its own object
  int i = 0;  // the entry shown now; kept across deactivations

  void OnEnable() override;
  void OnDisable() override;
  eng::Routine Cycle();
};

}  // namespace game
