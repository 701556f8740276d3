#pragma once

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace eng {
class NetworkAInterstitial;
}

namespace game {

// The game's one entry point for interstitials. The first broker to wake is published and kept
// for the whole run; every broker survives scene loads.
class ZantivAds : public eng::Component {
 public:
  static eng::Handle<ZantivAds> _instance;
  std::shared_ptr<eng::NetworkAInterstitial> interstitial;
  static bool FBIns_Loaded;  // a network-B interstitial is loaded and not yet shown here
  bool AdmobAds = false;
  bool EngineAds = false;
  bool FacebookAds = false;
  std::string myPlacementId = "video";
  std::string EngineAdsID;
  bool IsTestMode = false;
  std::string AdmobInterstitialID;
  std::string FbInterstitialID;

  void OnWake() override;
  void OnStart() override;

  // Shows one interstitial from the first ready and allowed source, or nothing.
  void PanelAds();
  void RequestInterstitial();
};

}  // namespace game
