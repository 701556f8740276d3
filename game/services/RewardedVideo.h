#pragma once

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"

namespace eng {
class NetworkARewarded;
class NetworkBRewarded;
}  // namespace eng

namespace game {

// The rewarded-video broker of the current scene. A paid-out video adds CoinsReward to "Coins";
// callers are told nothing and see the balance when they next read it.
class RewardedVideo : public eng::Component {
 public:
  static eng::Handle<RewardedVideo> instance;
  bool EngineRewarded = false;
  bool AdmobRewarded = false;
  bool FB_Rewarded = false;
  std::string zoneId = "rewardedVideo";
  std::shared_ptr<eng::NetworkARewarded> rewardBasedVideo;
  std::string AdmobAppId;
  std::string AdmobRewardedId;
  bool isLoaded = false;
  std::shared_ptr<eng::NetworkBRewarded> rewardedVideoAd;
  std::string FBRewardedID;
  int CoinsReward = 500;

  void OnWake() override;
  void OnStart() override;

  // Shows one video from the first ready and allowed source.
  void Show_RewardedVideo();
  void ShowRewardedVideo();  // network B only; the next one is requested 30 s later
  void UserOptToWatchAd();   // network A only
  void AdVidShow();
  void RequestRewardBasedVideo();
  void LoadRewardedVideo();
  eng::Routine LoadFBRewarded();
  void HandleShowResult(int result);  // 0 failed, 1 skipped, 2 finished
  void HandleRewardBasedVideoLoaded();
  void HandleRewardBasedVideoFailedToLoad(const std::string& message);
  void HandleRewardBasedVideoOpened();
  void HandleRewardBasedVideoStarted();
  void HandleRewardBasedVideoRewarded();
  void HandleRewardBasedVideoClosed();
  void HandleRewardBasedVideoLeftApplication();
  void Reward_Granted();
};

}  // namespace game
