// The scene dump: stable text of the live objects, their components' registered fields, the
// store, the time scale and the active scene, for tests to compare and testers to read.
#pragma once

#include <string>

namespace eng {
class World;
}

namespace runner {

std::string DumpWorld(eng::World& world);
// A 64-bit hash (16 hex digits) of the dump, which holds the objects and the store: equal
// hashes from two builds or two runs mean the same end state.
std::string StateHash(eng::World& world);
// Line breaks as \n and \r, as the dump prints them.
std::string OneLine(const std::string& s);

}  // namespace runner
