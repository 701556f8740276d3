#pragma once

#include <memory>

#include "engine/core/Component.h"

namespace eng {
class NetworkAInterstitial;
}

namespace game {

// A stand-alone network-A interstitial driven by scene bindings only.
class Admob_interstitial : public eng::Component {
 public:
  std::shared_ptr<eng::NetworkAInterstitial> interstitial;

  void RequestInterstitial();
  void GameOver();
};

}  // namespace game
