#include "engine/core/Registry.h"
#include "game/missions/GlobalScripts.h"

namespace game {

void RegisterMissionsClasses(eng::Registry& reg) {
  reg.Class<GlobalScripts>("GlobalScripts")
      .Static("CurrLevelIndex", &GlobalScripts::CurrLevelIndex);
}

}  // namespace game
