// The mission framework's level map: one button per level with a lock over each level not yet
// reached, a rewarded video offered for a locked one, the framework's coin label, a first-play
// reward, and the step that turns a paid-out video into one more open level.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"

namespace eng {
class Button;
class Label;
}  // namespace eng

namespace game {

class LevelManager : public eng::Component {
 public:
  std::vector<eng::ObjectHandle> Levels;      // index = level number
  std::vector<eng::ObjectHandle> LevelLocks;  // same indexing
  eng::Handle<eng::Button> backBtn;
  eng::Handle<eng::Button> watchBtn;
  eng::Handle<eng::Button> cancelBtn;
  eng::Handle<eng::Button> unlockAllBtn;
  eng::Handle<eng::Label> coinsTxt;
  eng::ObjectHandle WatchVideoPanel;
  eng::Handle<eng::Label> msgTxt;
  int currentCoins = 0;
  int currLevelsCompleted = 0;

  static constexpr int kFirstPlayCoins = 500;
  static constexpr const char* kLockedText =
      "You Dont have enough coins to unlock this Level! Watch ad to get coins!";
  static constexpr const char* kRewardedText = "Congrats! You have been rewarded!";
  static constexpr const char* kFirstPlayText =
      "Congrats! You have been awarded 500 coins for playing it first time!";
  static constexpr const char* kNotLoadedText =
      "Rewarded video is not loaded! Please try again after few seconds!";

  void OnWake() override;

  void LevelClicked(int index);
  bool isLevelLocked(int index);
  void OnBackBtnCLick();
  void UnlockAll();
  void OnWatchBtnClick();
  void OnCancelBtnClick();
  void ShowVideoPanel(std::string message);
  void UnlockCompletedLevels();
  void CheckForRewardedVideo();
  void FirstTimeRewarding();
  void UpdateCoins();
  void SetCoins(int amount);
  void Initialize();

  // Waits for the broker's payout of an unlock video, marks it under "Rewarded" and turns it
  // into one more open level.
  eng::Routine WaitForUnlockPayout(int coinsBefore);

 private:
  void AskForVideo();
};

}  // namespace game
