/*
 * Loads a network B interstitial at start, holds it until it closes and shows it on demand. A
 * finished load sets both isLoaded here and the broker's static FBIns_Loaded; the broker's
 * PanelAds reads the second and calls ShowInterstitial, which checks the first. Closing disposes
 * of the ad without requesting another, which takes a call to LoadInterstitial or a started
 * InterstitialLoad.
 */
#include "game/services/FacebookInterstitial.h"

#include "engine/sdk/AdNetworkB.h"
#include "engine/sdk/Sdk.h"
#include "engine/world/World.h"
#include "game/services/AdEvents.h"
#include "game/services/ZantivAds.h"

namespace game {

eng::Handle<FacebookInterstitial> FacebookInterstitial::_Instance;

void FacebookInterstitial::OnWake() {
  _Instance = HandleAs<FacebookInterstitial>();
}

void FacebookInterstitial::OnStart() {
  auto& b = eng::SdkRuntime::Of(world()).networkB();
  if (!b.IsInitialized()) b.Initialize();
  LoadInterstitial();
}

void FacebookInterstitial::LoadInterstitial() {
  if (!ZantivAds::_instance) {
    log().Info("Interstitial ad not requested: no ad broker has woken");
    return;
  }
  auto ad = eng::SdkRuntime::Of(world()).networkB().CreateInterstitial(
      ZantivAds::_instance->FbInterstitialID);
  interstitialAd = ad;
  ad->Register(object());
  auto self = HandleAs<FacebookInterstitial>();
  // Weak, because the ad owns the onClosed closure and a shared pointer in it would keep the ad
  // alive through itself.
  std::weak_ptr<eng::NetworkBInterstitial> weak = ad;
  ad->onLoaded = [self] {
    if (!self) return;
    self->log().Info("Interstitial ad loaded.");
    self->isLoaded = true;
    ZantivAds::FBIns_Loaded = true;
  };
  LogAdEvents(*ad, self, "Interstitial ad");
  ad->onClosed = [self, weak] {
    if (!self) return;
    self->log().Info("Interstitial ad did close.");
    DisposeClosed(weak, self->interstitialAd);
  };
  ad->LoadAd();
}

void FacebookInterstitial::ShowInterstitial() {
  if (!isLoaded || !interstitialAd) {
    log().Info("Interstitial Ad not loaded!");
    return;
  }
  interstitialAd->Show();
  // The ad stays held until it closes, so this flag is what stops a second show.
  isLoaded = false;
  log().Info("Interstitial Ad show!");
}

eng::Routine FacebookInterstitial::InterstitialLoad() {
  co_await eng::WaitSeconds{5.0};
  LoadInterstitial();
}

}  // namespace game
