#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace game {

class RewardedVideo;
class ZantivAds;

// Test buttons that force each ad source on its own. The changed source flags stay on the
// brokers afterwards (the interstitial broker's for the rest of the run).
class AdsTesting : public eng::Component {
 public:
  eng::Handle<RewardedVideo> rewardedvideo;
  eng::Handle<ZantivAds> interstitial;

  void OnStart() override;

  void engine_interstitial();
  void admob_interstitial();
  void fb_interstitial();
  void engine_rewarded();
  void admob_rewarded();
  void fb_rewarded();
  void loadNext();

 private:
  void Interstitial(bool admob, bool engine, bool fb);
  void Rewarded(bool engine, bool admob, bool fb);
};

}  // namespace game
