// The engine's class list: every component class the runtime provides, registered in one call.
// It stands above every folder whose classes it names, so none of them depends on it.
#pragma once

namespace eng {
class Registry;
// Registers every component class the runtime provides (physics, UI, media, kits).
void RegisterEngineClasses(Registry& registry);
}  // namespace eng
