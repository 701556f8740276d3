/*
 * Wires a menu's buttons to handlers on waking, then answers their clicks by showing and hiding
 * panels, opening links, sharing or quitting. The closing buttons share one handler, which finds
 * the panel from the button's place in the object tree. Other code reaches the menu through its
 * static instance: LevelManager, for example, calls ShowLoadingScreen, which covers the menu and
 * loads the gameplay scene after a delay.
 */
#include "game/frontend/MainMenuController.h"

#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Ui.h"
#include "engine/world/World.h"
#include "game/frontend/ItemSelectionManager.h"
#include "game/frontend/MenuHelpers.h"
#include "game/missions/SoundManager.h"
#include "game/services/RateUs.h"
#include "game/services/ShareGame.h"

namespace game {

eng::Handle<MainMenuController> MainMenuController::instance;

void MainMenuController::Wire(const eng::Handle<eng::Button>& button,
                              void (MainMenuController::*handler)()) {
  if (eng::Button* b = button.get())
    b->onClick.AddListener([self = HandleAs<MainMenuController>(), handler] {
      if (MainMenuController* menu = self.get()) (menu->*handler)();
    });
}

void MainMenuController::WireClose(const eng::Handle<eng::Button>& button) {
  if (eng::Button* b = button.get())
    b->onClick.AddListener([self = HandleAs<MainMenuController>(), obj = b->object().handle()] {
      if (MainMenuController* menu = self.get()) menu->OnAllNoButtonClick(obj);
    });
}

void MainMenuController::OnWake() {
  instance = HandleAs<MainMenuController>();
  Wire(StartBtn, &MainMenuController::OnStartBtnClick);
  Wire(settingsBtn, &MainMenuController::OnSettingsBtnClick);
  Wire(privacyBtn, &MainMenuController::OnPrivacyBtnClick);
  Wire(privacyYesBtn, &MainMenuController::OnPrivacyYesClick);
  Wire(rateUsBtn, &MainMenuController::OnRateUsBtnClick);
  Wire(rateYesBtn, &MainMenuController::OnRateYesClick);
  Wire(moreGamesBtn, &MainMenuController::OnMoreGamesBtnClick);
  Wire(moreGameYesBtn, &MainMenuController::OnMoreGamesYesClick);
  Wire(shareGameBtn, &MainMenuController::OnShareGameClick);
  Wire(exitBtn, &MainMenuController::OnExitBtnClick);
  Wire(exitYesBtn, &MainMenuController::OnExitYesClick);
  // These six need no handler of their own, but each must sit exactly two levels below the panel
  // it closes.
  for (const auto* close :
       {&privacyNoBtn, &rateNoBtn, &moreGameNoBtn, &settingCloseBtn, &exitNoBtn, &msgOkBtn})
    WireClose(*close);
}

void MainMenuController::OnStartBtnClick() {
  OnButtonClickSound();
  ShowLevelSelection(true);
}

void MainMenuController::OnSettingsBtnClick() {
  ClickShowing(SettingsPanel, true);
}

void MainMenuController::OnPrivacyBtnClick() {
  ClickShowing(PrivacyPanel, true);
}

void MainMenuController::OnPrivacyYesClick() {
  // The panel is hidden before the link opens, so it is not left showing when the player comes
  // back.
  ClickShowing(PrivacyPanel, false);
  world().app().OpenURL(privacyLink);
}

void MainMenuController::OnRateUsBtnClick() {
  ClickShowing(RateUsPanel, true);
}

void MainMenuController::OnRateYesClick() {
  ClickShowing(RateUsPanel, false);
  world().app().OpenURL(StoreDetailsPage(world()));
}

void MainMenuController::OnMoreGamesBtnClick() {
  ClickShowing(MoreGamesPanel, true);
}

void MainMenuController::OnMoreGamesYesClick() {
  ClickShowing(MoreGamesPanel, false);
  world().app().OpenURL(moreGamesLink);
}

void MainMenuController::OnShareGameClick() {
  OnButtonClickSound();
  if (ShareGame* share = ShareGame::instance.get()) share->shareImage();
}

void MainMenuController::OnExitBtnClick() {
  ClickShowing(ExitPanel, true);
}

void MainMenuController::OnExitYesClick() {
  ClickShowing(ExitPanel, false);
  world().app().Quit();
}

void MainMenuController::ClickShowing(const eng::ObjectHandle& panel, bool shown) {
  OnButtonClickSound();
  SetActive(panel, shown);
}

void MainMenuController::OnAllNoButtonClick(eng::ObjectHandle obj) {
  OnButtonClickSound();
  eng::SceneObject* button = obj.get();
  // Climbs two levels: for Panel/Frame/NoBtn it reaches Panel. A missing button, parent or
  // grandparent gives null, which is logged below and closes nothing.
  eng::SceneObject* panel = button && button->parent() ? button->parent()->parent() : nullptr;
  if (!panel) {
    log().Info("MainMenuController: '" + (button ? button->path() : std::string("null")) +
               "' has no grandparent panel to close");
    return;
  }
  panel->SetActive(false);
}

void MainMenuController::ShowMsgPanel(std::string message) {
  OnButtonClickSound();
  if (eng::Label* l = msgText.get()) l->SetText(std::move(message));
  SetActive(MsgPanel, true);
}

void MainMenuController::ShowLoadingScreen() {
  log().Info("loading ");
  SetActive(LoadingScreenObj, true);
  // The method is named by a string, so renaming LoadScene means changing it here too. The delay
  // keeps the loading screen visible before the scene change begins.
  Invoke("LoadScene", kLoadingDelay);
}

void MainMenuController::LoadScene() {
  log().Info("loading SCene");
  // A name ending in ".yaml" is a scene file outside the build list (fixtures, tools).
  const std::string& name = GamePlaySceneName;
  // The length test comes first because size() - 5 would wrap around for a shorter name and
  // compare would throw. For "map.yaml" the comparison starts at 3 and matches; "GamePlay" yields
  // "ePlay" there and goes to the build list.
  if (name.size() > 5 && name.compare(name.size() - 5, 5, ".yaml") == 0)
    world().LoadSceneFile(name);
  else
    world().LoadScene(name);
}

void MainMenuController::ShowLevelSelection(bool show) {
  SetActive(LevelSelectionPanel, show);
}

void MainMenuController::ShowItemSelectionPanel(bool show) {
  SetActive(ItemSelectionPanel, show);
  // The item view has a camera of its own, which must follow the panel; without an item manager
  // only the panel is switched.
  if (ItemSelectionManager* items = ItemSelectionManager::instance.get())
    SetActive(items->itemViewCamera, show);
}

void MainMenuController::OnButtonClickSound() {
  if (SoundManager* sounds = SoundManager::instance.get()) sounds->PlaySounds(SoundType::btn_click);
}

}  // namespace game
