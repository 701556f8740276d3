#pragma once

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace game {

// Asks for an interstitial 0.5 s of game time after its panel is activated; closing the panel
// sooner asks for none.
class PanelAds_Call : public eng::Component {
 public:
  void OnEnable() override;
  eng::Routine CallPanelAds();
};

}  // namespace game
