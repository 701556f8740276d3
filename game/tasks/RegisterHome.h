#pragma once

namespace eng {
class Registry;
}

namespace game {
// The home errands, the characters and the small visual behaviours.
void RegisterHomeTaskClasses(eng::Registry& reg);
}  // namespace game
