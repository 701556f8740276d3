/*
 * Builds the store address and opens it when the object's own button is clicked. StoreDetailsPage
 * is a free function because ShareGame puts the same address in its text.
 */
#include "game/services/RateUs.h"

#include "engine/app/Application.h"
#include "engine/app/Settings.h"
#include "engine/world/World.h"
#include "game/services/OwnButton.h"

namespace game {

std::string StoreDetailsPage(eng::World& world) {
  return world.settings().Get("links.storeDetails", "market://details?id=") +
         world.app().packageId();
}

void RateUs::OnStart() {
  ListenToOwnButton(*this, &RateUs::rate_us, "RateUs");
}

void RateUs::rate_us() {
  world().app().OpenURL(StoreDetailsPage(world()));
}

}  // namespace game
