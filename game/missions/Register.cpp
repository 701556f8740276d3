#include "engine/core/Registry.h"

namespace game {

void RegisterMissionsClasses(eng::Registry&) {}

}  // namespace game
