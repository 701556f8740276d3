/*
 * Runs one mission level from selection to completion. Init reads the stored level number, and
 * UnlockLevel activates that level and remembers its LevelController, which supplies the objective
 * text and the intro cutscene. Play begins in StartGamePlay, called directly or by a cutscene's
 * DestroyObject, and FadeIn hands over the controls a second later. LevelComplete writes coins and
 * progress. After a death, RevivePlayer waits for the wallet balance to change, and
 * CheckForRewardedVideo then puts the player back at the start.
 */
#include "game/missions/GameManager.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/kits/WalkingController.h"
#include "engine/world/World.h"
#include "game/missions/LevelController.h"
#include "game/missions/UiController.h"
#include "game/services/RewardedVideo.h"
#include "game/state/GameConfiguration.h"
#include "game/state/Wallet.h"

namespace game {

eng::Handle<GameManager> GameManager::instance;

namespace {
constexpr const char* kPayoutRoutine = "WaitForRevivePayout";
int Key(const std::string& key) {
  return GameConfiguration::GetIntegerKeyValue(key);
}
}  // namespace

void GameManager::OnWake() {
  instance = HandleAs<GameManager>();
  if (levels.empty()) log().Info(Where() + ": field 'levels' is empty");
  if (!uiController) log().Info(Where() + ": field 'uiController' is empty");
}

void GameManager::OnStart() {
  Init();
}

UiController* GameManager::Ui() {
  UiController* ui = uiController.get();
  // Falls back to the UI's own static instance when the scene field is empty. The result can still
  // be null, so callers check it.
  if (!ui) ui = UiController::instance.get();
  return ui;
}

void GameManager::Init() {
  if (UiController* ui = Ui()) ui->Init();
  currentLevel = Key(GameConfiguration::SelectedLevelKey);
  // A stored level beyond the scene's levels (or a damaged negative one) plays level 0.
  if (currentLevel < 0 || currentLevel >= static_cast<int>(levels.size())) currentLevel = 0;
  UnlockLevel(currentLevel);
  if (eng::SceneObject* p = world().FindWithTag("Player")) {
    player_ = p->handle();
    spawnPosition_ = p->transform().position();
    spawnRotation_ = p->transform().rotation();
  }
}

void GameManager::SetPlayerWalking(bool walking) {
  if (eng::SceneObject* p = player_.get())
    for (const auto& c : p->components())
      if (auto* walker = dynamic_cast<eng::WalkingController*>(c.get()))
        walker->SetEnabled(walking);
}

// Turns on the level at index num and turns the others off. If num matches no entry, all of them
// end up off.
void GameManager::UnlockLevel(int num) {
  for (std::size_t i = 0; i < levels.size(); ++i) {
    eng::SceneObject* level = levels[i].get();
    if (!level) {
      log().Info(Where() + ": field 'levels' entry " + std::to_string(i) + " is empty");
      continue;
    }
    if (static_cast<int>(i) == num) {
      level->SetActive(true);
      LevelController* controller = level->GetComponent<LevelController>();
      if (!controller)
        log().Info(Where() + ": level '" + level->path() + "' has no LevelController");
      // Emptied when the level has no controller, so ShowObjectiveOfCurrentLevel and InitLevel do
      // nothing instead of using an earlier one.
      currentLevelController =
          controller ? controller->HandleAs<LevelController>() : eng::Handle<LevelController>();
      ShowObjectiveOfCurrentLevel();
    } else {
      level->SetActive(false);
    }
  }
}

void GameManager::ShowObjectiveOfCurrentLevel() {
  LevelController* controller = currentLevelController.get();
  UiController* ui = Ui();
  if (controller && ui) ui->ShowObjectivePanel(controller->objectString);
}

void GameManager::InitLevel() {
  LevelController* controller = currentLevelController.get();
  if (!controller) return;
  // Without an intro, play starts at once. With one, starting play is left to the cutscene.
  if (!controller->IntroCutSceneObj) {
    StartGamePlay({});
    return;
  }
  if (UiController* ui = Ui()) ui->QuickFadeIn();
  controller->IntroCutSceneObj->SetActive(true);
}

void GameManager::StartGamePlay(eng::ObjectHandle objToDisable) {
  // The same one-second delay as in FadeIn, so the cutscene stays during the fade and goes at
  // about the time the controls appear.
  if (eng::SceneObject* o = objToDisable.get()) world().Destroy(*o, 1.0);
  FadeIn();
}

void GameManager::FadeIn() {
  if (UiController* ui = Ui()) ui->FadeIn();
  Invoke("ActivatePlayer", 1.0);
}

void GameManager::ActivatePlayer() {
  if (UiController* ui = Ui())
    if (eng::SceneObject* controls = ui->PlayerControlsObj.get()) controls->SetActive(true);
}

void GameManager::LevelComplete() {
  // Coins from now on are not a revive video's payout.
  StopRoutine(kPayoutRoutine);
  // isplayedOnce guards only the coins; a repeated call still goes through the progress keys
  // below.
  if (!isplayedOnce) {
    isplayedOnce = true;
    Wallet::Add(kCompletionCoins);
  }
  // Progress is raised only past this level, so it never goes down: after the level-0
  // fallback a large "SelectedLevel" must not let level 0 overwrite a higher count.
  const int completed = Key(GameConfiguration::CompletedLevelsKey);
  // With 5 levels and a stored count of 2, finishing level 2 writes 3. A stored 4 is left alone,
  // since 4 + 1 is not below 5.
  if (completed < currentLevel + 1 && completed + 1 < static_cast<int>(levels.size()))
    GameConfiguration::SetIntegerKeyValue(GameConfiguration::CompletedLevelsKey, currentLevel + 1);
  // After the last level this is one past the list, which Init turns into level 0.
  GameConfiguration::SetIntegerKeyValue(GameConfiguration::SelectedLevelKey, currentLevel + 1);
}

void GameManager::ShowLevelCompletePanel() {
  UiController* ui = Ui();
  if (!ui) return;
  if (currentLevel >= 1 && Key(GameConfiguration::ReviewedKey) < 1)
    ui->ShowRateUsPanael(true);
  else
    ui->ShowGameCompletePanel();
}

void GameManager::PlayerDied() {
  SetPlayerWalking(false);  // the keys walk no one while the game-over panel is up
  if (UiController* ui = Ui()) ui->ShowGameOverPanael(true);
}

void GameManager::RevivePlayer() {
  RewardedVideo* broker = RewardedVideo::instance.get();
  if (!broker) return;
  StopRoutine(kPayoutRoutine);
  // The balance is read before the video is asked for, so even a payout that arrives at once
  // counts as a change. Any earlier wait is stopped first, so asking twice does not leave two
  // routines reacting to one payout.
  StartRoutine(WaitForRevivePayout(Wallet::Balance()), kPayoutRoutine);
  broker->Show_RewardedVideo();
}

eng::Routine GameManager::WaitForRevivePayout(int coinsBefore) {
  co_await eng::WaitUntil{[coinsBefore] { return Wallet::Balance() != coinsBefore; }};
  GameConfiguration::SetIntegerKeyValue(GameConfiguration::GiveRewardKey, 1);
  log().Info("GameManager: revive video paid out");
  CheckForRewardedVideo();
}

void GameManager::CheckForRewardedVideo() {
  UiController* ui = Ui();
  // The key works as a one-time ticket: WaitForRevivePayout sets it to 1 and it goes back to 0
  // below, so one payout gives one revive.
  if (Key(GameConfiguration::GiveRewardKey) != 1) {
    if (ui) ui->ShowObjectivePanel(kNotLoadedText);
    return;
  }
  if (ui) ui->ShowGameOverPanael(false);
  GameConfiguration::SetIntegerKeyValue(GameConfiguration::GiveRewardKey, 0);
  if (ui) ui->ShowObjectivePanel(kRewardedText);
  if (eng::SceneObject* p = player_.get()) {
    p->transform().SetPosition(spawnPosition_);
    p->transform().SetRotation(spawnRotation_);
  }
  SetPlayerWalking(true);
  ActivatePlayer();
}

}  // namespace game
