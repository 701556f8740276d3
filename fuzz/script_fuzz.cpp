// libFuzzer entry: a playtest script of any bytes parses or is refused with an error naming the
// script and its line, checked against the game's registry as the runner does.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/classes/EngineClasses.h"
#include "engine/core/Registry.h"
#include "game/registration.h"
#include "player/runner/Script.h"

namespace {

struct Harness {
  eng::Registry registry;
  Harness() {
    eng::RegisterEngineClasses(registry);
    game::RegisterGameClasses(registry);
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Harness* h = new Harness();  // lives for the whole fuzzing process
  runner::ParsedScript s = runner::ParseScript(
      std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.play", &h->registry);
  if (!s.ok() && s.error.rfind("fuzz.play:", 0) != 0) __builtin_trap();
  return 0;
}
