#pragma once

namespace eng {
class Registry;
}

namespace game {
// Registers every game class with its fields, operations and class-level variables.
void RegisterGameClasses(eng::Registry& registry);
}  // namespace game
