#include "game/services/RateUs.h"

#include "engine/app/Application.h"
#include "engine/app/Settings.h"
#include "engine/core/World.h"
#include "engine/ui/Ui.h"

namespace game {

std::string StoreDetailsPage(eng::World& world) {
  return world.settings().Get("links.storeDetails", "market://details?id=") +
         world.app().packageId();
}

void RateUs::OnStart() {
  auto* button = GetComponent<eng::Button>();
  if (!button) {
    log().Info("RateUs on '" + object().path() + "' has no Button to listen to");
    return;
  }
  button->onClick.AddListener([self = HandleAs<RateUs>()] {
    if (self) self->rate_us();
  });
}

void RateUs::rate_us() {
  world().app().OpenURL(StoreDetailsPage(world()));
}

}  // namespace game
