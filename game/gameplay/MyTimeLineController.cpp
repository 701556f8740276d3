/*
 * Shows a cutscene object and hides it again once its timeline's length has passed.
 * PlayTimeLineScene activates it and starts a routine that waits; the routine then sets
 * currentTimer to the full length, and OnUpdate takes that as the signal to hide the object and
 * reset the timer. A skip click hides it directly.
 */
#include "game/gameplay/MyTimeLineController.h"

#include "engine/core/SceneObject.h"
#include "engine/kits/Timeline.h"
#include "engine/ui/Ui.h"
#include "engine/world/World.h"

namespace game {

double MyTimeLineController::Duration() const {
  return timeline ? timeline->duration : 0.0;
}

void MyTimeLineController::OnEnable() {
  OnTimelineStart.Invoke(*this, "OnTimelineStart");
}

void MyTimeLineController::OnDisable() {
  OnTimelineEnd.Invoke(*this, "OnTimelineEnd");
}

void MyTimeLineController::OnStart() {
  if (!timeline) log().Error(Where() + ": no timeline; the cutscene ends at once");
  PlayTimeLineScene();
  if (skipBtn) {
    // The listener captures a handle instead of this, so a click after the controller is gone does
    // nothing.
    eng::Handle<MyTimeLineController> self = HandleAs<MyTimeLineController>();
    skipBtn->onClick.AddListener([self] {
      if (self) self->OnSkipBtnClick();
    });
  }
}

void MyTimeLineController::PlayTimeLineScene() {
  if (cutScene) cutScene->SetActive(true);
  StartRoutine(Calculatetimer(), "Calculatetimer");
}

eng::Routine MyTimeLineController::Calculatetimer() {
  currentTimer = 0.0;
  co_await eng::WaitSeconds{Duration()};
  currentTimer = Duration();
  StopAllRoutines();
}

void MyTimeLineController::OnUpdate() {
  if (currentTimer >= Duration()) {
    if (cutScene) cutScene->SetActive(false);
    currentTimer = 0.0;
  }
}

void MyTimeLineController::OnSkipBtnClick() {
  if (cutScene) cutScene->SetActive(false);
  currentTimer = 0.0;
}

}  // namespace game
