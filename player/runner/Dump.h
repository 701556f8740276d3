// The scene dump: stable text of the live objects, their components' registered fields, the
// store, the time scale and the active scene, for tests to compare and testers to read.
#pragma once

#include <string>

namespace eng {
class World;
}

namespace runner {

std::string DumpWorld(eng::World& world);

}  // namespace runner
