// The level clock: counts the level's time budget down once the level starts, turns red and
// plays the hurry-up warning in the last 30 seconds, and fails the level at zero.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace eng {
class Label;
class Registry;
}  // namespace eng

namespace game {

class Timer : public eng::Component {
 public:
  static eng::Handle<Timer> timemanager;  // the timer of the current gameplay scene
  static bool GameStarted;                // the clock runs
  static bool timeup;                     // the clock has run out and the time-out was handled

  eng::Handle<eng::Label> TimeDisplay;
  eng::ObjectHandle TimeupPanel;
  float time = 0.0f;              // remaining seconds
  std::vector<float> LevelsTime;  // budget per level number
  eng::ObjectHandle HurryupSound;
  eng::ObjectHandle timeupSound;
  std::string minutes;
  std::string seconds;

  void OnWake() override;
  void OnStart() override;
  void OnUpdate() override;

 private:
  void ShowTime();
  bool WarningAllowed() const;
  void TimeOut();
};

// Registers the level clock, the late-arrival countdown and the cutscene controller; called from
// the gameplay folder's registration.
void RegisterTimerClasses(eng::Registry& reg);

}  // namespace game
