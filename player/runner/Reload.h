// Live reload for level designers: the active scene read again from its file while the game
// runs. The camera and the player keep their places where the reloaded scene still has objects at
// those paths; class-level state (the chosen level, the carry-over variables) and the store are
// untouched, since the world lives on. A file that does not load leaves the running scene as it
// was and says why.
#pragma once

#include <string>

namespace eng {
class World;
}

namespace runner {

// Returns an error text ("file:line: what"), empty when the scene was reloaded.
std::string ReloadActiveScene(eng::World& world);

}  // namespace runner
