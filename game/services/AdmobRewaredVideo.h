#pragma once

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace eng {
class NetworkARewarded;
class Label;
}  // namespace eng

namespace game {

// Network A's shared rewarded video on its own: a watched video marks a label, it pays nothing.
// Its ids come from the scene's rewarded-video broker.
class AdmobRewaredVideo : public eng::Component {
 public:
  std::shared_ptr<eng::NetworkARewarded> rewardBasedVideo;
  eng::Handle<eng::Label> EngineVideoMsg;

  void OnStart() override;
  void UserOptToWatchAd();
};

}  // namespace game
