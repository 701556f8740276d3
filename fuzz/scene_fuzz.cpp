// libFuzzer entry: any bytes given to the scene loader must come back as a scene or an error
// naming the file, never a crash, a hang or a leak. The world and registry are made once and
// reused, since a build that fails leaves the world untouched and one that succeeds is only
// discarded.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/classes/EngineClasses.h"
#include "engine/core/Registry.h"
#include "engine/scene/SceneLoader.h"
#include "engine/world/World.h"
#include "game/registration.h"

namespace {

struct Harness {
  eng::Registry registry;
  std::unique_ptr<eng::World> world;
  Harness() {
    eng::RegisterEngineClasses(registry);
    game::RegisterGameClasses(registry);
    world = std::make_unique<eng::World>(registry, nullptr);
    world->log().SetSink({});
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Harness* h = new Harness();  // lives for the whole fuzzing process
  std::string text(reinterpret_cast<const char*>(data), size);
  eng::SceneBuild built =
      eng::BuildSceneFromText(*h->world, h->world->settings(), text, "fuzz.yaml");
  if (!built.ok && built.error.rfind("fuzz.yaml:", 0) != 0)
    __builtin_trap();  // errors name the file
  return 0;
}
