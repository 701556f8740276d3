#include "game/registration.h"

#include "engine/core/Registry.h"

namespace game {

// Each folder registers its own classes; the order keeps base classes before derived ones.
void RegisterStateClasses(eng::Registry& reg);
void RegisterServicesClasses(eng::Registry& reg);
void RegisterFrontendClasses(eng::Registry& reg);
void RegisterGameplayClasses(eng::Registry& reg);
void RegisterTasksClasses(eng::Registry& reg);
void RegisterMissionsClasses(eng::Registry& reg);

void RegisterGameClasses(eng::Registry& reg) {
  RegisterStateClasses(reg);
  RegisterServicesClasses(reg);
  RegisterFrontendClasses(reg);
  RegisterGameplayClasses(reg);
  RegisterTasksClasses(reg);
  RegisterMissionsClasses(reg);
}

}  // namespace game
