// The late-arrival countdown: a display-only clock for scenes that show how long the player has
// before being late. It never touches the level clock or the outcome; at zero it shows a message.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace eng {
class Label;
}  // namespace eng

namespace game {

class TimeController : public eng::Component {
 public:
  static eng::Handle<TimeController> Instance;
  static bool isTimeOver;  // the message has been shown

  eng::Handle<eng::Label> timecounterText;
  eng::Handle<eng::Label> TimeUptext;  // under an object that starts hidden
  std::vector<int> timeToCompleteLevels;
  int remainder = 0;                 // which budget to use
  float timeToCompleteLevel = 0.0f;  // remaining seconds

  void starton_failtime();

  void OnWake() override;
  void OnStart() override;
  void OnUpdate() override;
};

}  // namespace game
