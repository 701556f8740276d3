#pragma once

namespace eng {
class Registry;
// Registers every component class the runtime provides (physics, UI, media, kits).
void RegisterEngineClasses(Registry& registry);
}  // namespace eng
