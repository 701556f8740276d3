#pragma once

#include <string>

#include "engine/core/Component.h"

namespace eng {
class World;
}

namespace game {

// The store's details page of the running application: setting "links.storeDetails" (the
// address up to the package identifier) followed by the package identifier.
std::string StoreDetailsPage(eng::World& world);

// Opens the game's store page for rating; registers itself on its own button.
class RateUs : public eng::Component {
 public:
  void OnStart() override;
  void rate_us();
};

}  // namespace game
