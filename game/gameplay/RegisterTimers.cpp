/*
 * Binds the level clock, the late-arrival countdown and the cutscene controller to the registry
 * under string names. Private helpers such as ShowTime and Duration, and engine overrides such as
 * OnUpdate, are not bound.
 */
#include "engine/core/Registry.h"
#include "engine/kits/Timeline.h"
#include "engine/ui/Ui.h"
#include "game/gameplay/MyTimeLineController.h"
#include "game/gameplay/TimeController.h"
#include "game/gameplay/Timer.h"

namespace game {

void RegisterTimerClasses(eng::Registry& reg) {
  // OnWake overwrites time with the LevelsTime entry for the level, so a value set earlier through
  // this field stays only when there is no such entry.
  reg.Class<Timer>("Timer")
      .Field("TimeDisplay", &Timer::TimeDisplay)
      .Field("TimeupPanel", &Timer::TimeupPanel)
      .Field("time", &Timer::time)
      .Field("LevelsTime", &Timer::LevelsTime)
      .Field("HurryupSound", &Timer::HurryupSound)
      .Field("timeupSound", &Timer::timeupSound)
      .Field("minutes", &Timer::minutes)
      .Field("seconds", &Timer::seconds)
      .Static("timemanager", &Timer::timemanager)
      .Static("GameStarted", &Timer::GameStarted)
      .Static("timeup", &Timer::timeup);
  // remainder is the index into timeToCompleteLevels; OnStart copies that entry into
  // timeToCompleteLevel, replacing its earlier value.
  reg.Class<TimeController>("TimeController")
      .Field("timecounterText", &TimeController::timecounterText)
      .Field("TimeUptext", &TimeController::TimeUptext)
      .Field("timeToCompleteLevels", &TimeController::timeToCompleteLevels)
      .Field("remainder", &TimeController::remainder)
      .Field("timeToCompleteLevel", &TimeController::timeToCompleteLevel)
      .Op("starton_failtime", &TimeController::starton_failtime)
      .Static("Instance", &TimeController::Instance)
      .Static("isTimeOver", &TimeController::isTimeOver);
  // The two events are bound as fields because they are data members, although they are there to
  // be invoked.
  reg.Class<MyTimeLineController>("MyTimeLineController")
      .Field("cutScene", &MyTimeLineController::cutScene)
      .Field("timeline", &MyTimeLineController::timeline)
      .Field("skipBtn", &MyTimeLineController::skipBtn)
      .Field("currentTimer", &MyTimeLineController::currentTimer)
      .Field("OnTimelineStart", &MyTimeLineController::OnTimelineStart)
      .Field("OnTimelineEnd", &MyTimeLineController::OnTimelineEnd)
      .Op("PlayTimeLineScene", &MyTimeLineController::PlayTimeLineScene)
      .Op("OnSkipBtnClick", &MyTimeLineController::OnSkipBtnClick)
      .Routine("Calculatetimer", &MyTimeLineController::Calculatetimer);
}

}  // namespace game
