#include "engine/core/Registry.h"
#include "game/state/GameConfiguration.h"

namespace game {

void RegisterStateClasses(eng::Registry& reg) {
  reg.Class<GameConfiguration>("GameConfiguration");
}

}  // namespace game
