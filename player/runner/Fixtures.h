// Components that exist only for the runner's own test scenes.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/Ui.h"

namespace eng {
class Registry;
}

namespace runner {

// Counts presses into the store and shows the count: the smallest round trip from a button
// through a bound operation to saved state and visible text.
class FixtureCounter : public eng::Component {
 public:
  std::string key;
  eng::Handle<eng::Label> label;
  static int presses;  // every Increment of every counter, as a class-level variable

  void Increment();
  eng::Routine IncrementLater();  // waits half a second of game time first
};

void RegisterFixtureClasses(eng::Registry& registry);

}  // namespace runner
