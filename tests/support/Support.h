// The shared test support: a world with a silent log on a registry of the engine's and the
// game's classes, frames run at a fixed step, objects by path, the log's errors and private temp
// folders. Class-level variables and the game's store binding come with each world.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/store/KeyValueStore.h"
#include "engine/world/World.h"

namespace support {

inline constexpr double kFrame = 1.0 / 60;

// The engine's classes, and the game's unless `withGame` is false.
void RegisterClasses(eng::Registry& registry, bool withGame = true);
// A new world whose log keeps its lines but prints nothing; its store is in memory when null.
std::unique_ptr<eng::World> MakeWorld(eng::Registry& registry,
                                      std::unique_ptr<eng::KeyValueStore> store = nullptr);
void RunFrames(eng::World& world, int frames, double step = kFrame);
// Runs the frames that cover the span of time, counted as a script's `wait` counts them; every
// fixture's Seconds goes through here, so a test and a script wait alike.
void RunSeconds(eng::World& world, double seconds, double step = kFrame);

// An object by path from its root, active or not; throws when there is none.
eng::SceneObject& ObjectAt(const eng::World& world, std::string_view path);
// The text of the last error logged, empty when there is none.
std::string LastError(const eng::World& world);
// Whether an error holding `part` was logged.
bool LoggedError(const eng::World& world, std::string_view part);

// A parameterised test's name from its case's `what`: letters and digits, the rest '_'.
std::string NameOf(const char* what);
struct ByWhat {
  template <class Info>
  std::string operator()(const Info& i) const {
    return NameOf(i.param.what);
  }
};

// A folder of its own per test, removed afterwards.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  std::string File(const std::string& name) const;
  // Writes the text to the named file (making its folders) and returns its path.
  std::string Write(const std::string& name, const std::string& text) const;

 private:
  std::string dir_;
};

}  // namespace support
