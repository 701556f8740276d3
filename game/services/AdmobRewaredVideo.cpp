/*
 * Loads network A's shared rewarded video at start and shows it on request. OnStart takes the
 * application and ad ids from the rewarded-video broker, attaches a set of handlers and requests
 * the ad; UserOptToWatchAd later shows it if it has loaded. The reward handler sets the label's
 * text, while the others just log.
 */
#include "game/services/AdmobRewaredVideo.h"

#include "engine/sdk/AdNetworkA.h"
#include "engine/sdk/Sdk.h"
#include "engine/ui/Ui.h"
#include "engine/world/World.h"
#include "game/services/RewardedVideo.h"

namespace game {

void AdmobRewaredVideo::OnStart() {
  // Without a broker there are no ids, so rewardBasedVideo stays null and UserOptToWatchAd does
  // nothing.
  if (!RewardedVideo::instance) {
    log().Info("Rewarded video not requested: no rewarded-video broker has woken");
    return;
  }
  RewardedVideo& broker = *RewardedVideo::instance;
  auto& a = eng::SdkRuntime::Of(world()).networkA();
  a.Initialize(broker.AdmobAppId);
  rewardBasedVideo = a.Rewarded();
  auto self = HandleAs<AdmobRewaredVideo>();
  // The handler keeps the bare pointer, so pass only literals or text that outlives it.
  auto line = [self](const char* text) {
    return [self, text] {
      if (self) self->log().Info(text);
    };
  };
  eng::NetworkARewardedHandlers h;
  h.owner = self;
  h.onLoaded = line("HandleRewardBasedVideoLoaded event received");
  h.onFailedToLoad = [self](const std::string& m) {
    if (self)
      self->log().Info("HandleRewardBasedVideoFailedToLoad event received with message: " + m);
  };
  h.onOpening = line("HandleRewardBasedVideoOpened event received");
  h.onStarted = line("HandleRewardBasedVideoStarted event received");
  h.onRewarded = [self] {
    if (self && self->EngineVideoMsg) self->EngineVideoMsg->text = "Video Completed";
  };
  h.onClosed = line("HandleRewardBasedVideoClosed event received");
  h.onLeavingApplication = line("HandleRewardBasedVideoLeftApplication event received");
  // Attached before LoadAd so that the load's outcome finds the handlers in place.
  rewardBasedVideo->Attach(std::move(h));
  rewardBasedVideo->LoadAd(eng::AdRequest{}, broker.AdmobRewardedId);
}

void AdmobRewaredVideo::UserOptToWatchAd() {
  if (rewardBasedVideo && rewardBasedVideo->IsLoaded()) rewardBasedVideo->Show();
}

}  // namespace game
