#include "player/runner/Fixtures.h"

#include "engine/core/Registry.h"
#include "engine/core/World.h"
#include "engine/store/KeyValueStore.h"

namespace runner {

int FixtureCounter::presses = 0;

void FixtureCounter::Increment() {
  ++presses;
  eng::KeyValueStore& store = world().store();
  int count = store.GetInt(key) + 1;
  store.SetInt(key, count);
  if (label) label->SetText("Count: " + std::to_string(count));
}

eng::Routine FixtureCounter::IncrementLater() {
  co_await eng::WaitSeconds{0.5};
  Increment();
}

void RegisterFixtureClasses(eng::Registry& registry) {
  registry.Class<FixtureCounter>("FixtureCounter")
      .Field("key", &FixtureCounter::key)
      .Field("label", &FixtureCounter::label)
      .Op("Increment", &FixtureCounter::Increment)
      .Routine("IncrementLater", &FixtureCounter::IncrementLater)
      .Static("presses", &FixtureCounter::presses);
}

}  // namespace runner
