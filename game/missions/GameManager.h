// The mission framework's level host: activates the level chosen under "SelectedLevel", shows its
// objective, starts play behind a fade, and records a completed level (coins once per scene load,
// progress that never goes down, the next level).
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"

namespace game {

class UiController;
class LevelController;

class GameManager : public eng::Component {
 public:
  static eng::Handle<GameManager> instance;

  eng::Handle<UiController> uiController;
  std::vector<eng::ObjectHandle> levels;  // index = level number
  eng::Handle<LevelController> currentLevelController;
  int currentLevel = 0;
  bool isplayedOnce = false;

  static constexpr int kCompletionCoins = 500;
  static constexpr const char* kNotLoadedText =
      "Rewarded video is not loaded Please try again after few seconds!";
  static constexpr const char* kRewardedText = "Congrats! You have been rewarded!";

  void OnWake() override;
  void OnStart() override;

  void Init();
  void UnlockLevel(int num);
  void ShowObjectiveOfCurrentLevel();
  void InitLevel();
  void StartGamePlay(eng::ObjectHandle objToDisable);
  void FadeIn();
  // Gives the player control: the on-screen controls the UI hid at Init come back.
  void ActivatePlayer();
  void LevelComplete();
  void ShowLevelCompletePanel();
  void PlayerDied();
  void RevivePlayer();
  void CheckForRewardedVideo();

  // Waits for the broker's payout after a revive video was asked for, then marks it under
  // "Rewarded" and turns it into the revive.
  eng::Routine WaitForRevivePayout(int coinsBefore);

 private:
  UiController* Ui();
  // The player (tagged "Player") and where it stood when the level started: a death stops its
  // walking, and a revive puts it back there, out of what killed it, walking again.
  void SetPlayerWalking(bool walking);
  eng::ObjectHandle player_;
  glm::vec3 spawnPosition_{0.0f};
  glm::quat spawnRotation_{1.0f, 0.0f, 0.0f, 0.0f};
};

}  // namespace game
