// `familydays --check DIR`: every scene, settings and build-list file of a folder read as the
// game reads it, each mistake printed as "file:line: error: what", the form editors and CI read.
#pragma once

#include <iosfwd>
#include <string>

namespace eng {
class Registry;
}

namespace runner {

// The assets folder the game reads beside a scenes folder ("game/scenes" -> "game/assets").
std::string AssetsBeside(const std::string& scenesDir);

// Returns the exit code: 0 when every file loads, 1 when any does not, 2 when DIR is no folder.
int CheckFolder(const std::string& dir, eng::Registry& registry, std::ostream& out);

}  // namespace runner
