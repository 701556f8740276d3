#include "game/gameplay/RateUs_Panel.h"

#include <algorithm>

#include "engine/app/Application.h"
#include "engine/app/Settings.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Ui.h"
#include "engine/world/World.h"
#include "game/gameplay/Game_Controller.h"
#include "game/services/RateUs.h"
#include "game/state/GameConfiguration.h"

namespace game {

namespace {

void SetSprite(const eng::Handle<eng::Button>& button, const std::string& sprite) {
  if (!button) return;
  if (auto* image = button->object().GetComponent<eng::Image>()) image->SetSprite(sprite);
}

// The hand-over waited out on the hub, for a panel behaviour whose own object is hidden.
eng::Routine HandOverLater(eng::Handle<RateUs_Panel> panel, double delay) {
  co_await eng::WaitSeconds{delay};
  if (panel) panel->panelactive();
}

}  // namespace

void RateUs_Panel::review(int _stars) {
  stars = _stars;
  for (const auto& b : starButtons) SetSprite(b, whitestar);
  const std::size_t lit =
      static_cast<std::size_t>(std::clamp<int>(_stars, 0, static_cast<int>(starButtons.size())));
  for (std::size_t i = 0; i < lit; ++i) SetSprite(starButtons[i], yellowstar);
  if (submitbtn) submitbtn->interactable = true;
}

void RateUs_Panel::submit() {
  Game_Controller* hub = Game_Controller::instance.get();
  double delay = 0.0;
  if (stars < 4) {
    if (hub) {
      if (hub->RateusFeedbackPanel) hub->RateusFeedbackPanel->SetActive(true);
      if (hub->RateusPanel) hub->RateusPanel->SetActive(false);
    }
    delay = 0.006;
  } else {
    world().app().OpenURL(StoreDetailsPage(world()));
    delay = 0.009;
  }
  // Hiding a panel cancels the timed calls of the objects under it; a behaviour placed on the
  // rating panel itself would then never hand over, so the hub keeps the wait instead.
  if (object().activeInHierarchy())
    Invoke("panelactive", delay);
  else if (hub)
    hub->StartRoutine(HandOverLater(HandleAs<RateUs_Panel>(), delay), "RateUs_Panel.panelactive");
  GameConfiguration::SetIntegerKeyValue(GameConfiguration::ReviewedKey, 1);
}

void RateUs_Panel::panelactive() {
  Game_Controller* hub = Game_Controller::instance.get();
  if (!hub) return;
  if (hub->RateusPanel) hub->RateusPanel->SetActive(false);
  if (hub->CompletedPanel) hub->CompletedPanel->SetActive(true);
}

void RateUs_Panel::Cancel() {
  panelactive();
}

}  // namespace game
