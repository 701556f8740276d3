// The tyre-blast scene's end: the dummy car's driver door opens and shuts, then the player goes
// on foot from the level's spawn point.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace game {

class TyreBlastAnim : public eng::Component {
 public:
  void OnEnable() override;
  eng::Routine PlayerActive();
};

}  // namespace game
