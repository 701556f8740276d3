/*
 * Picks which of three ad sources answers a request for an interstitial. OnStart initializes the
 * engine's ads and requests network A's ad, which is held here; network B's is held by
 * FacebookInterstitial, which reports a finished load through the static FBIns_Loaded.
 */
#include "game/services/ZantivAds.h"

#include "engine/sdk/AdNetworkA.h"
#include "engine/sdk/EngineAds.h"
#include "engine/sdk/Sdk.h"
#include "engine/world/World.h"
#include "game/services/FacebookInterstitial.h"

namespace game {

eng::Handle<ZantivAds> ZantivAds::_instance;
bool ZantivAds::FBIns_Loaded = false;

void ZantivAds::OnWake() {
  if (!_instance) _instance = HandleAs<ZantivAds>();
  world().MarkSurvivesSceneLoads(object());
}

void ZantivAds::OnStart() {
  eng::SdkRuntime::Of(world()).engineAds().Initialize(EngineAdsID, IsTestMode);
  RequestInterstitial();
}

void ZantivAds::RequestInterstitial() {
  interstitial = eng::SdkRuntime::Of(world()).networkA().CreateInterstitial(AdmobInterstitialID);
  interstitial->LoadAd(eng::AdRequest{});
}

void ZantivAds::PanelAds() {
  auto& sdk = eng::SdkRuntime::Of(world());
  // With all flags on and only the engine and network B ready, the engine's ad is shown.
  if (interstitial && interstitial->IsLoaded() && AdmobAds) {
    interstitial->Show();
  } else if (sdk.engineAds().IsReady(myPlacementId) && EngineAds) {
    sdk.engineAds().Show(myPlacementId);
  } else if (FBIns_Loaded && FacebookAds) {
    if (FacebookInterstitial::_Instance) FacebookInterstitial::_Instance->ShowInterstitial();
    // Cleared even if no component was there to show the ad; the next network B load sets it
    // again.
    FBIns_Loaded = false;
  }
}

}  // namespace game
