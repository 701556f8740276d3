#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"

namespace eng {
class NetworkBInterstitial;
}

namespace game {

// Holds the network-B interstitial; its id comes from the published interstitial broker.
class FacebookInterstitial : public eng::Component {
 public:
  static eng::Handle<FacebookInterstitial> _Instance;
  std::shared_ptr<eng::NetworkBInterstitial> interstitialAd;
  bool isLoaded = false;

  void OnWake() override;
  void OnStart() override;

  void LoadInterstitial();
  void ShowInterstitial();
  eng::Routine InterstitialLoad();  // waits 5 s, then loads
};

}  // namespace game
