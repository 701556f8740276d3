#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "game/services/crosspromotionobjects.h"

namespace eng {
class Image;
class Button;
}  // namespace eng

namespace game {

// Advertises one of the maker's other games, picked once per scene load, while the phone is
// online. The address opened is setting "links.promotion.<index>", else the entry's gameLink.
class Cross_promotion : public eng::Component {
 public:
  static eng::Handle<Cross_promotion> instance;
  std::vector<crosspromotionobjects> games;
  eng::Handle<eng::Image> promotionIcon;
  eng::Handle<eng::Button> promotionBtn;
  crosspromotionobjects currentGame;
  int currentIndex = -1;  // index of currentGame in games, -1 when none was picked

  void OnWake() override;
  void OnStart() override;

  void OnPromotionClick();

  static constexpr double kCheckInterval = 1.0;  // seconds of game time between checks

 private:
  void CheckOnce();
};

}  // namespace game
