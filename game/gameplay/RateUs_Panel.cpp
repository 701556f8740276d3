#include "game/gameplay/RateUs_Panel.h"

#include <algorithm>

#include "engine/app/Application.h"
#include "engine/app/Settings.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/Ui.h"
#include "game/gameplay/Game_Controller.h"
#include "game/services/RateUs.h"
#include "game/state/GameConfiguration.h"

namespace game {

namespace {

void SetSprite(const eng::Handle<eng::Button>& button, const std::string& sprite) {
  if (!button) return;
  if (auto* image = button->object().GetComponent<eng::Image>()) image->SetSprite(sprite);
}

bool IsSelfOrAncestor(const eng::SceneObject* candidate, const eng::SceneObject* o) {
  for (; o; o = o->parent())
    if (o == candidate) return true;
  return false;
}

}  // namespace

// Hiding the rating panel cancels the timed calls of objects under it, so a behaviour placed there
// would never hand over to the complete panel after a low rating.
void RateUs_Panel::OnStart() {
  const Game_Controller* hub = Game_Controller::instance.get();
  if (hub && hub->RateusPanel && IsSelfOrAncestor(hub->RateusPanel.get(), &object()))
    log().Error("RateUs_Panel on '" + object().path() +
                "': must not sit on or under the hub's RateusPanel, which it hides before "
                "'panelactive' runs");
}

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
  Invoke("panelactive", delay);
  world().store().SetInt(GameConfiguration::ReviewedKey, 1);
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
