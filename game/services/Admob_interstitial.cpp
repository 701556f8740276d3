/*
 * Creates, loads and shows a network A interstitial of its own, apart from the one the ad broker
 * holds. RequestInterstitial must run first: it builds the ad from the broker's id, hooks up the
 * logging and starts the load. GameOver then shows the ad if it is ready.
 */
#include "game/services/Admob_interstitial.h"

#include "engine/sdk/AdNetworkA.h"
#include "engine/sdk/Sdk.h"
#include "engine/world/World.h"
#include "game/services/ZantivAds.h"

namespace game {

void Admob_interstitial::RequestInterstitial() {
  if (!ZantivAds::_instance) {
    log().Info("Interstitial not requested: no ad broker has woken");
    return;
  }
  // Each call replaces the held ad, so GameOver shows nothing until the newest one has loaded.
  interstitial = eng::SdkRuntime::Of(world()).networkA().CreateInterstitial(
      ZantivAds::_instance->AdmobInterstitialID);
  auto self = HandleAs<Admob_interstitial>();
  auto line = [self](const char* text) {
    return [self, text] {
      if (self) self->log().Info(text);
    };
  };
  interstitial->onLoaded = line("HandleAdLoaded event received");
  interstitial->onFailedToLoad = [self](const std::string& message) {
    if (self) self->log().Info("Interstitial failed to load: " + message);
  };
  interstitial->onOpening = line("HandleAdOpened event received");
  interstitial->onClosed = line("HandleAdClosed event received");
  interstitial->onLeavingApplication = line("HandleAdLeftApplication event received");
  interstitial->LoadAd(eng::AdRequest{});
}

void Admob_interstitial::GameOver() {
  if (interstitial && interstitial->IsLoaded()) interstitial->Show();
}

}  // namespace game
