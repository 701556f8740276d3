/*
 * Brings rewarded videos from three sources together and pays coins for them. OnWake publishes the
 * component; OnStart sets up networks A and B and requests an ad from each. The show methods start
 * a ready ad, and its outcome comes back later through callbacks: HandleShowResult for the
 * engine's ads, HandleRewardBasedVideoRewarded for network A and onClosed for network B. All three
 * paths pay through Reward_Granted.
 */
#include "game/services/RewardedVideo.h"

#include <climits>

#include "engine/sdk/AdNetworkA.h"
#include "engine/sdk/AdNetworkB.h"
#include "engine/sdk/EngineAds.h"
#include "engine/sdk/Sdk.h"
#include "engine/world/World.h"
#include "game/services/AdEvents.h"
#include "game/state/GameConfiguration.h"
#include "game/state/Wallet.h"

namespace game {

eng::Handle<RewardedVideo> RewardedVideo::instance;

void RewardedVideo::OnWake() {
  // Assigned without a check, so the latest broker to wake replaces an earlier one.
  instance = HandleAs<RewardedVideo>();
  eng::SdkRuntime::Of(world()).networkB().Initialize();
}

void RewardedVideo::OnStart() {
  auto& sdk = eng::SdkRuntime::Of(world());
  sdk.networkA().Initialize(AdmobAppId);
  rewardBasedVideo = sdk.networkA().Rewarded();
  auto self = HandleAs<RewardedVideo>();
  eng::NetworkARewardedHandlers h;
  h.owner = self;
  h.onLoaded = [self] { self->HandleRewardBasedVideoLoaded(); };
  h.onFailedToLoad = [self](const std::string& m) { self->HandleRewardBasedVideoFailedToLoad(m); };
  h.onOpening = [self] { self->HandleRewardBasedVideoOpened(); };
  h.onStarted = [self] { self->HandleRewardBasedVideoStarted(); };
  h.onRewarded = [self] { self->HandleRewardBasedVideoRewarded(); };
  h.onClosed = [self] { self->HandleRewardBasedVideoClosed(); };
  h.onLeavingApplication = [self] { self->HandleRewardBasedVideoLeftApplication(); };
  rewardBasedVideo->Attach(std::move(h));
  RequestRewardBasedVideo();
  // OnWake has already asked for this; the call is repeated only if network B still reports itself
  // uninitialized.
  if (!sdk.networkB().IsInitialized()) sdk.networkB().Initialize();
  LoadRewardedVideo();
}

void RewardedVideo::RequestRewardBasedVideo() {
  // Null until OnStart has fetched the shared video, so an earlier call requests nothing.
  if (rewardBasedVideo) rewardBasedVideo->LoadAd(eng::AdRequest{}, AdmobRewardedId);
}

void RewardedVideo::LoadRewardedVideo() {
  auto ad = eng::SdkRuntime::Of(world()).networkB().CreateRewarded(FBRewardedID);
  rewardedVideoAd = ad;
  ad->Register(object());
  auto self = HandleAs<RewardedVideo>();
  // Weak, because onClosed is stored in the ad itself and a shared pointer there would form a
  // cycle.
  std::weak_ptr<eng::NetworkBRewarded> weak = ad;
  ad->onLoaded = [self] {
    if (!self) return;
    self->isLoaded = true;
    self->log().Info("RewardedVideo ad loaded.");
  };
  LogAdEvents(*ad, self, "RewardedVideo ad");
  ad->onClosed = [self, weak] {
    if (!self) return;
    self->log().Info("RewardedVideo ad closed.");
    // The 30 s reload may already hold a newer ad.
    DisposeClosed(weak, self->rewardedVideoAd);
    self->Reward_Granted();
  };
  ad->onServerValidated = [self] {
    if (self) self->log().Info("RewardedVideo ad validated by server");
  };
  ad->onServerValidationFailed = [self] {
    if (self) self->log().Info("RewardedVideo ad not validated, or no response from server");
  };
  ad->LoadAd();
}

void RewardedVideo::Show_RewardedVideo() {
  auto& sdk = eng::SdkRuntime::Of(world());
  // Sources are tried in the order engine, network A, network B, and each needs both a ready ad
  // and its flag. With the engine ready but EngineRewarded false, and network A loaded and
  // allowed, network A plays. One branch runs per call, so two videos never start together.
  if (sdk.engineAds().IsReady(zoneId) && EngineRewarded) {
    AdVidShow();
    log().Info("Showing the engine's rewarded video");
  } else if (rewardBasedVideo && rewardBasedVideo->IsLoaded() && AdmobRewarded) {
    rewardBasedVideo->Show();
    log().Info("Showing the network A rewarded video");
  } else if (isLoaded && FB_Rewarded && rewardedVideoAd) {
    rewardedVideoAd->Show();
    // The ad stays held until it closes, so clearing the flag keeps a second call from showing it
    // again.
    isLoaded = false;
    log().Info("Showing the network B rewarded video");
  } else {
    log().Info("Rewarded video is not loaded, please check back after few seconds.");
  }
}

void RewardedVideo::ShowRewardedVideo() {
  if (!isLoaded || !rewardedVideoAd) {
    log().Info("Ad not loaded. Click load to request an ad.");
    return;
  }
  rewardedVideoAd->Show();
  isLoaded = false;
  // The 30 s count from the show, not from the close, so the new ad can take over rewardedVideoAd
  // while the old one is still open. DisposeClosed compares the two and leaves the newer one held.
  StartRoutine(LoadFBRewarded(), "LoadFBRewarded");
}

eng::Routine RewardedVideo::LoadFBRewarded() {
  co_await eng::WaitSeconds{30.0};
  LoadRewardedVideo();
}

void RewardedVideo::UserOptToWatchAd() {
  if (rewardBasedVideo && rewardBasedVideo->IsLoaded()) rewardBasedVideo->Show();
}

void RewardedVideo::AdVidShow() {
  auto self = HandleAs<RewardedVideo>();
  eng::ShowOptions options;
  // The result arrives after this method has returned, so the callback holds a handle and checks
  // that the component still exists.
  options.resultCallback = [self](eng::ShowResult r) {
    if (self) self->HandleShowResult(static_cast<int>(r));
  };
  auto& ads = eng::SdkRuntime::Of(world()).engineAds();
  // Checked again because AdVidShow is public and can be called without going through
  // Show_RewardedVideo.
  if (ads.IsReady(zoneId)) ads.Show(zoneId, std::move(options));
}

void RewardedVideo::HandleShowResult(int result) {
  // Only a finished video pays. Any value other than 1 or 2 counts as a failure, so 0 and 7 log
  // the same line.
  switch (result) {
    case 2:
      log().Info("The ad was successfully shown.");
      Reward_Granted();
      break;
    case 1:
      log().Info("The ad was skipped before reaching the end.");
      break;
    default:
      log().Info("The ad failed to be shown.");
      break;
  }
}

void RewardedVideo::HandleRewardBasedVideoLoaded() {
  log().Info("HandleRewardBasedVideoLoaded event received");
}
void RewardedVideo::HandleRewardBasedVideoFailedToLoad(const std::string& message) {
  log().Info("HandleRewardBasedVideoFailedToLoad event received with message: " + message);
}
void RewardedVideo::HandleRewardBasedVideoOpened() {
  log().Info("HandleRewardBasedVideoOpened event received");
}
void RewardedVideo::HandleRewardBasedVideoStarted() {
  log().Info("HandleRewardBasedVideoStarted event received");
}
void RewardedVideo::HandleRewardBasedVideoRewarded() {
  log().Info("HandleRewardBasedVideoRewarded event received");
  Reward_Granted();
}
void RewardedVideo::HandleRewardBasedVideoClosed() {
  log().Info("HandleRewardBasedVideoClosed event received");
}
void RewardedVideo::HandleRewardBasedVideoLeftApplication() {
  log().Info("HandleRewardBasedVideoLeftApplication event received");
}

void RewardedVideo::Reward_Granted() {
  // Pays on every call and keeps no record of earlier ones: two calls at the default of 500 add
  // 500 twice.
  Wallet::Add(CoinsReward);
  log().Info("Reward granted: " + std::to_string(CoinsReward) + " coins");
}

}  // namespace game
