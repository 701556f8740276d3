/*
 * Drives a level map from one stored number, CompletedLevelsKey: a level is open when its index is
 * at most that number, and both clicks and lock icons are worked out from it afresh. A click on an
 * open level stores the choice and hands over to MainMenuController for loading, while a locked
 * one brings up the video offer. Accepting the offer starts a routine that watches the wallet
 * balance, and a payout sets GiveRewardKey, which CheckForRewardedVideo turns into one more
 * completed level.
 */
#include "game/frontend/LevelManager.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Ui.h"
#include "engine/world/World.h"
#include "game/frontend/MainMenuController.h"
#include "game/frontend/MenuHelpers.h"
#include "game/missions/SoundManager.h"
#include "game/services/RewardedVideo.h"
#include "game/state/GameConfiguration.h"
#include "game/state/Wallet.h"

namespace game {

namespace {
int Key(const std::string& key) {
  return GameConfiguration::GetIntegerKeyValue(key);
}
}  // namespace

void LevelManager::OnWake() {
  if (Levels.empty()) log().Info(Where() + ": field 'Levels' is empty");
  if (LevelLocks.size() < Levels.size())
    log().Info(Where() + ": field 'LevelLocks' has " + std::to_string(LevelLocks.size()) +
               " entries for " + std::to_string(Levels.size()) + " levels");
}

bool LevelManager::isLevelLocked(int index) {
  // The field holds the number of open levels, one more than the stored count. With 2 stored it
  // becomes 3, so indexes 0 to 2 are open and 3 is locked.
  currLevelsCompleted = Key(GameConfiguration::CompletedLevelsKey) + 1;
  return index >= currLevelsCompleted;
}

void LevelManager::LevelClicked(int index) {
  if (isLevelLocked(index)) {
    ShowVideoPanel(kLockedText);
    return;
  }
  // Stored before the loading screen is requested, so the choice is in place when the scene loads.
  GameConfiguration::SetIntegerKeyValue(GameConfiguration::SelectedLevelKey, index);
  if (MainMenuController* menu = MainMenuController::instance.get()) {
    menu->OnButtonClickSound();
    menu->ShowLoadingScreen();
  }
}

void LevelManager::ShowVideoPanel(std::string message) {
  if (eng::Label* l = msgTxt.get()) l->SetText(std::move(message));
  SetActive(WatchVideoPanel, true);
  if (SoundManager* sounds = SoundManager::instance.get()) sounds->PlaySounds(SoundType::scream);
}

void LevelManager::UnlockCompletedLevels() {
  currLevelsCompleted = Key(GameConfiguration::CompletedLevelsKey) + 1;
  // Level 0 is skipped because it is open even at a stored count of 0. Buttons of locked levels
  // are enabled too, since LevelClicked needs their clicks to offer the video.
  for (std::size_t i = 1; i < Levels.size(); ++i) {
    if (eng::SceneObject* level = Levels[i].get())
      if (auto* button = level->GetComponent<eng::Button>()) button->SetEnabled(true);
    SetActive(At(LevelLocks, static_cast<int>(i)), static_cast<int>(i) >= currLevelsCompleted);
  }
}

void LevelManager::OnBackBtnCLick() {
  if (MainMenuController* menu = MainMenuController::instance.get()) {
    menu->OnButtonClickSound();
    SetActive(menu->LevelSelectionPanel, false);
  }
}

void LevelManager::AskForVideo() {
  RewardedVideo* broker = RewardedVideo::instance.get();
  if (!broker) return;
  // Replaces a wait left from an earlier request, which would still compare against an older
  // balance.
  StopRoutine("WaitForUnlockPayout");
  // The balance is captured before the video is shown, so a payout made during the call still
  // counts as a change.
  StartRoutine(WaitForUnlockPayout(Wallet::Balance()), "WaitForUnlockPayout");
  broker->Show_RewardedVideo();
}

eng::Routine LevelManager::WaitForUnlockPayout(int coinsBefore) {
  co_await eng::WaitUntil{[coinsBefore] { return Wallet::Balance() != coinsBefore; }};
  GameConfiguration::SetIntegerKeyValue(GameConfiguration::GiveRewardKey, 1);
  CheckForRewardedVideo();
  UnlockCompletedLevels();
  UpdateCoins();
}

void LevelManager::UnlockAll() {
  AskForVideo();
}

void LevelManager::OnWatchBtnClick() {
  SetActive(WatchVideoPanel, false);
  MainMenuController* menu = MainMenuController::instance.get();
  if (menu) menu->OnButtonClickSound();
  AskForVideo();
}

void LevelManager::OnCancelBtnClick() {
  SetActive(WatchVideoPanel, false);
  if (MainMenuController* menu = MainMenuController::instance.get()) menu->OnButtonClickSound();
}

void LevelManager::CheckForRewardedVideo() {
  MainMenuController* menu = MainMenuController::instance.get();
  const int completed = Key(GameConfiguration::CompletedLevelsKey);
  if (completed >= static_cast<int>(Levels.size())) {
    if (eng::Button* b = unlockAllBtn.get()) b->interactable = true;
    if (menu) menu->ShowMsgPanel(kNotLoadedText);
    return;
  }
  // Without a menu the flag stays at 1 and the reward is not used up, so a later call can still
  // grant it.
  if (Key(GameConfiguration::GiveRewardKey) != 1 || !menu) return;
  menu->OnButtonClickSound();
  GameConfiguration::SetIntegerKeyValue(GameConfiguration::CompletedLevelsKey, completed + 1);
  log().Info("CompletedLevels " + std::to_string(completed + 1));
  GameConfiguration::SetIntegerKeyValue(GameConfiguration::GiveRewardKey, 0);
  menu->ShowMsgPanel(kRewardedText);
  if (eng::Button* b = unlockAllBtn.get()) b->interactable = true;
  StopAllRoutines();
}

void LevelManager::FirstTimeRewarding() {
  GameConfiguration::SetIntegerKeyValue(GameConfiguration::FirstTimePlayedKey, 1);
  Wallet::Add(kFirstPlayCoins);
  if (MainMenuController* menu = MainMenuController::instance.get())
    menu->ShowMsgPanel(kFirstPlayText);
  UpdateCoins();
}

void LevelManager::UpdateCoins() {
  currentCoins = Wallet::Balance();
  if (eng::Label* l = coinsTxt.get()) l->SetText(std::to_string(currentCoins));
}

// Adds to the balance instead of replacing it: with 300 coins, an amount of 200 gives 500.
void LevelManager::SetCoins(int amount) {
  Wallet::Add(amount);
  UpdateCoins();
}

void LevelManager::Initialize() {}

}  // namespace game
