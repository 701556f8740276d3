// The ready-made kits the game drives: navigation markers, player and vehicle controllers, touch
// axis controls and cutscene playback. Each does what the game expects of it and no more.
#pragma once

namespace eng {
class Registry;
// Registers the kit classes with their fields and operations.
void RegisterKitClasses(Registry& reg);
}  // namespace eng
