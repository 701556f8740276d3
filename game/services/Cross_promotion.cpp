#include "game/services/Cross_promotion.h"

#include <random>

#include "engine/app/Application.h"
#include "engine/app/Settings.h"
#include "engine/sdk/Sdk.h"
#include "engine/ui/Ui.h"
#include "engine/world/World.h"

namespace game {

eng::Handle<Cross_promotion> Cross_promotion::instance;

void Cross_promotion::OnWake() {
  if (instance && instance.get() != this) {
    world().Destroy(object());
    return;
  }
  instance = HandleAs<Cross_promotion>();
  if (games.empty()) {
    log().Info(Where() + " has no games to promote");
    return;
  }
  std::random_device rd;
  std::mt19937 rng(rd());
  std::uniform_int_distribution<int> pick(0, static_cast<int>(games.size()) - 1);
  currentIndex = pick(rng);
  currentGame = games[static_cast<std::size_t>(currentIndex)];
  if (promotionIcon) promotionIcon->sprite = currentGame.gameIcon;
  if (promotionBtn)
    promotionBtn->onClick.AddListener([self = HandleAs<Cross_promotion>()] {
      if (self) self->OnPromotionClick();
    });
}

// The check runs for as long as the object lives, also while it is inactive: the component may
// sit on (or under) the button it hides, and a routine of its own would stop with the first
// offline check and never show the button again. It counts game time, as a wait would.
void Cross_promotion::OnStart() {
  if (instance.get() != this) return;  // a duplicate on its way out
  CheckOnce();
  eng::SdkRuntime::Of(world()).Poll(
      [self = HandleAs<Cross_promotion>(), next = world().time().time + kCheckInterval]() mutable {
        Cross_promotion* c = self.get();
        if (!c) return true;
        const double now = c->world().time().time;
        if (now < next) return false;
        c->CheckOnce();
        next = now + kCheckInterval;
        return false;
      },
      object().handle());
}

void Cross_promotion::CheckOnce() {
  bool online = world().app().reachability() != eng::Reachability::NotReachable;
  if (promotionBtn) promotionBtn->object().SetActive(online);
  if (!online) log().Info("Error. Check internet connection!");
}

void Cross_promotion::OnPromotionClick() {
  if (currentIndex < 0) return;
  world().app().OpenURL(world().settings().Get("links.promotion." + std::to_string(currentIndex),
                                               currentGame.gameLink));
}

}  // namespace game
