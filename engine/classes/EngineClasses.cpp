/*
 * Passes one registry through the registration function of each engine area in turn: physics, UI,
 * media, kits and SDK.
 */
#include "engine/classes/EngineClasses.h"

#include "engine/core/Registry.h"
#include "engine/kits/Kits.h"
#include "engine/media/Media.h"
#include "engine/physics/Collider.h"
#include "engine/sdk/Sdk.h"
#include "engine/ui/Ui.h"

namespace eng {

void RegisterEngineClasses(Registry& reg) {
  RegisterPhysicsClasses(reg);
  RegisterUiClasses(reg);
  RegisterMediaClasses(reg);
  RegisterKitClasses(reg);
  RegisterSdkClasses(reg);
}

}  // namespace eng
