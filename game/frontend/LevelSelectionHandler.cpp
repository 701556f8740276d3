/*
 * Runs a level screen on one stored number, Unlocked, the highest open level: levels up to it are
 * playable and those above it must be bought with coins. Select_Level records the choice and shows
 * the play button or a purchase panel, buy_Level pays and raises the number, and GameStart begins
 * loading the gameplay scene with its activation held back. OnUpdate fills the loading bar and
 * releases the scene once it is full, so updates must keep running while loading.
 */
#include "game/frontend/LevelSelectionHandler.h"

#include <algorithm>
#include <string>

#include "engine/core/SceneObject.h"
#include "engine/media/Media.h"
#include "engine/ui/Ui.h"
#include "engine/world/World.h"
#include "game/frontend/MainMenu.h"
#include "game/frontend/MenuHelpers.h"
#include "game/services/ZantivAds.h"
#include "game/state/GameConfiguration.h"
#include "game/state/StoredKeys.h"
#include "game/state/Wallet.h"

namespace game {

eng::Handle<LevelSelectionHandler> LevelSelectionHandler::instance;
int LevelSelectionHandler::Level_No = 0;

void LevelSelectionHandler::OnWake() {
  instance = HandleAs<LevelSelectionHandler>();
}

void LevelSelectionHandler::OnStart() {
  unlocked = GameConfiguration::GetIntegerKeyValue(StoredKeys::Unlocked);
  ShowOpenLevels();
  SetChildActive(At(LevelsBtn, unlocked), HighlightIndex, true);
  if (unlocked >= 4)
    if (eng::Scrollbar* s = levelslider.get()) s->SetValue(1.0f);
}

void LevelSelectionHandler::OnUpdate() {
  eng::Image* bar = loadingimg.get();
  // Each frame adds its share of ten seconds: a frame of 0.02 s adds 0.002, so about 500 such
  // frames fill the bar.
  if (IsLoading && bar)
    bar->SetFillAmount(bar->fillAmount + static_cast<float>(world().time().deltaTime) / 10.0f);
  // Activation depends on the bar alone, so a scene that loads sooner still waits for the full
  // bar.
  if (asyncOperation && bar && bar->fillAmount >= 1.0f) {
    IsLoading = false;
    asyncOperation->allowActivation = true;
  }
  ShowBalance();
  ShowOpenLevels();
}

// A stored "Unlocked" beyond the buttons of the scene opens every button there is.
void LevelSelectionHandler::ShowOpenLevels() {
  // The size is cast to int before the subtraction so that an empty list gives -1 and the loop
  // does not run; unsigned arithmetic would wrap around.
  const int last = std::min(unlocked, static_cast<int>(LevelsBtn.size()) - 1);
  for (int level = 0; level <= last; ++level) {
    SetChildActive(At(LevelsBtn, level), lockIndex, false);
    SetChildActive(At(LevelsBtn, level), kOpenMarkIndex, true);
  }
}

int LevelSelectionHandler::Balance() const {
  return Wallet::Balance();
}

void LevelSelectionHandler::ShowBalance() {
  if (eng::Label* l = Coins.get()) l->SetText(std::to_string(Balance()));
}

void LevelSelectionHandler::Select_Level(int L_No) {
  // A level the scene has no button or price for cannot be played or bought.
  if (L_No < 0 || L_No >= static_cast<int>(LevelsBtn.size()) ||
      (L_No > unlocked && L_No >= static_cast<int>(LevelsPrice.size()))) {
    log().Info("LevelSelectionHandler: no level " + std::to_string(L_No) + " on this screen");
    return;
  }
  // Both numbers are set even for a locked level, because buy_Level acts only when they agree.
  // Hiding the play button is what keeps the locked choice from being started.
  Level_No = L_No;
  lockedlevel = L_No;
  if (L_No <= unlocked) {
    SetActive(PlayBtn, true);
    SetActive(LevelPricePanel, false);
  } else {
    SetActive(PlayBtn, false);
    const int price = LevelsPrice[static_cast<std::size_t>(L_No)];
    // A balance equal to the price is enough: 500 coins for a price of 500 leads to the purchase
    // prompt.
    if (Balance() < price) {
      if (eng::Label* t = UnlockPricetext.get())
        t->SetText("You need " + std::to_string(price) +
                   " coins to unlock this level, you can watch video to earn coins.");
      SetActive(LevelPricePanel, true);
    } else {
      SetActive(unlockAlertPanel, true);
    }
  }
  for (const eng::ObjectHandle& button : LevelsBtn) SetChildActive(button, HighlightIndex, false);
  SetChildActive(At(LevelsBtn, L_No), HighlightIndex, true);
  PlayClick(ButtonClick);
}

void LevelSelectionHandler::buy_Level() {
  // After a purchase unlocked has reached lockedlevel, so a repeated click returns here and is not
  // charged again.
  if (lockedlevel != Level_No || lockedlevel <= unlocked) return;
  if (lockedlevel < 0 || lockedlevel >= static_cast<int>(LevelsPrice.size())) return;
  const int price = LevelsPrice[static_cast<std::size_t>(lockedlevel)];
  if (!Wallet::Spend(price, StoredKeys::Unlocked, lockedlevel)) return;
  SetChildActive(At(LevelsBtn, Level_No), lockIndex, false);
  SetChildActive(At(LevelsBtn, Level_No), kOpenMarkIndex, true);
  ShowBalance();
  SetActive(unlockAlertPanel, false);
  SetActive(PlayBtn, true);
  // Read back from storage so that the guard above and the per-frame ShowOpenLevels use the new
  // limit.
  unlocked = GameConfiguration::GetIntegerKeyValue(StoredKeys::Unlocked);
}

void LevelSelectionHandler::GameStart() {
  SetActive(LoadingPanel, true);
  IsLoading = true;
  // The loading screen takes over until the gameplay scene opens: the level screen's controls
  // stop, so neither a Back (and a vehicle browsed meanwhile) nor a second Play changes what the
  // scene starts with.
  for (eng::Button* b : object().GetComponentsInChildren<eng::Button>(true))
    b->interactable = false;
  PlayClick(ButtonClick);
  if (!loadingimg)
    log().Info(
        "LevelSelectionHandler: no loading bar in the scene; the gameplay scene cannot open");
  // Loading starts at once, but the scene may not open until OnUpdate sees a full bar.
  asyncOperation = world().LoadSceneAsync(kGameplayScene);
  asyncOperation->allowActivation = false;
  if (ZantivAds* ads = ZantivAds::_instance.get()) ads->PanelAds();
}

void LevelSelectionHandler::OnClickBack() {
  object().SetActive(false);
  if (MainMenu* menu = MainMenu::_instance.get())
    SetActive(menu->VehiclesSelectionPanel, true);
  else
    log().Info("LevelSelectionHandler: no main menu to return to");
}

}  // namespace game
