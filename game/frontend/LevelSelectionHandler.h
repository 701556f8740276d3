#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace eng {
class Scrollbar;
class Label;
class Image;
class AudioSource;
struct AsyncLoad;
}  // namespace eng

namespace game {

// The level-selection screen: marks open levels, buys locked ones with coins and loads the
// gameplay scene behind a loading bar that takes ten seconds.
class LevelSelectionHandler : public eng::Component {
 public:
  static eng::Handle<LevelSelectionHandler> instance;
  static int Level_No;  // selected story level, 0 to 4; carried between scenes

  eng::ObjectHandle PlayBtn;
  eng::ObjectHandle LoadingPanel;
  eng::Handle<eng::Scrollbar> levelslider;
  eng::Handle<eng::Label> Coins;
  eng::Handle<eng::Image> loadingimg;  // fill must start at 0
  eng::Handle<eng::AudioSource> ButtonClick;
  bool IsLoading = false;
  std::vector<eng::ObjectHandle> LevelsBtn;  // index = level number
  std::vector<int> LevelsPrice;              // index = level number
  int lockIndex = 0;                         // child of each level button: the lock icon
  int HighlightIndex = 1;                    // child of each level button: the selection highlight
  eng::ObjectHandle LevelPricePanel;
  eng::ObjectHandle unlockAlertPanel;
  eng::Handle<eng::Label> UnlockPricetext;
  std::shared_ptr<eng::AsyncLoad> asyncOperation;
  int unlocked = 0;
  int lockedlevel = 0;

  static constexpr int kOpenMarkIndex = 2;  // child of each level button shown when open
  static constexpr const char* kGameplayScene = "GamePlay";

  void OnWake() override;
  void OnStart() override;
  void OnUpdate() override;

  void Select_Level(int L_No);
  void buy_Level();
  void GameStart();
  void OnClickBack();

 private:
  void ShowOpenLevels();
  int Balance() const;
  void ShowBalance();
};

}  // namespace game
