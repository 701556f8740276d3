/*
 * Forces a single ad source at a time through the game's two ad brokers. OnStart looks the brokers
 * up in the world. Each ad button passes one true flag to Interstitial or Rewarded, which
 * overwrites the broker's three source flags and asks it for an ad at once.
 */
#include "game/services/AdsTesting.h"

#include "engine/world/World.h"
#include "game/services/RewardedVideo.h"
#include "game/services/ZantivAds.h"

namespace game {

void AdsTesting::OnStart() {
  if (auto* r = world().FindObjectOfType<RewardedVideo>())
    rewardedvideo = r->HandleAs<RewardedVideo>();
  if (auto* z = world().FindObjectOfType<ZantivAds>()) interstitial = z->HandleAs<ZantivAds>();
}

// The flag order differs from Rewarded, which takes engine before admob: the engine's source is
// (false, true, false) here but (true, false, false) there.
void AdsTesting::Interstitial(bool admob, bool engine, bool fb) {
  if (!interstitial) return;
  interstitial->AdmobAds = admob;
  interstitial->EngineAds = engine;
  interstitial->FacebookAds = fb;
  interstitial->PanelAds();
}

void AdsTesting::Rewarded(bool engine, bool admob, bool fb) {
  if (!rewardedvideo) return;
  rewardedvideo->EngineRewarded = engine;
  rewardedvideo->AdmobRewarded = admob;
  rewardedvideo->FB_Rewarded = fb;
  rewardedvideo->Show_RewardedVideo();
}

void AdsTesting::engine_interstitial() {
  Interstitial(false, true, false);
}
void AdsTesting::admob_interstitial() {
  Interstitial(true, false, false);
}
void AdsTesting::fb_interstitial() {
  Interstitial(false, false, true);
}
void AdsTesting::engine_rewarded() {
  Rewarded(true, false, false);
}
void AdsTesting::admob_rewarded() {
  Rewarded(false, true, false);
}
void AdsTesting::fb_rewarded() {
  Rewarded(false, false, true);
}
void AdsTesting::loadNext() {
  world().LoadScene(2);
}

}  // namespace game
