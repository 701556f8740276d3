// Shows a cutscene object for the length of its timeline, lets a skip control cut it short, and
// fires scene-wired callbacks when its own object is activated and deactivated.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"

namespace eng {
class Button;
class Timeline;
}  // namespace eng

namespace game {

class MyTimeLineController : public eng::Component {
 public:
  eng::ObjectHandle cutScene;
  eng::Handle<eng::Timeline> timeline;
  eng::Handle<eng::Button> skipBtn;  // optional
  double currentTimer = 0.0;
  eng::Event OnTimelineStart;
  eng::Event OnTimelineEnd;

  void PlayTimeLineScene();
  void OnSkipBtnClick();
  eng::Routine Calculatetimer();

  void OnEnable() override;
  void OnDisable() override;
  void OnStart() override;
  void OnUpdate() override;

 private:
  double Duration() const;
};

}  // namespace game
