/*
 * Counts a chosen budget of seconds down each frame and writes it as a two-digit clock. OnStart
 * picks the budget, OnUpdate spends it and shows the late message when it runs out, and
 * starton_failtime restarts the count with ten seconds. isTimeOver keeps the message from being
 * set again on each later frame.
 */
#include "game/gameplay/TimeController.h"

#include <algorithm>
#include <string>

#include "engine/core/SceneObject.h"
#include "engine/ui/Ui.h"
#include "engine/world/World.h"

namespace game {

eng::Handle<TimeController> TimeController::Instance;
bool TimeController::isTimeOver = false;

namespace {
const glm::vec4 kRed{1.0f, 0.0f, 0.0f, 1.0f};

std::string TwoDigits(int v) {
  return (v < 10 ? "0" : "") + std::to_string(v);
}
}  // namespace

void TimeController::OnWake() {
  Instance = HandleAs<TimeController>();
}

void TimeController::OnStart() {
  // An index outside the list leaves timeToCompleteLevel as it was and logs an error.
  if (remainder >= 0 && static_cast<std::size_t>(remainder) < timeToCompleteLevels.size()) {
    timeToCompleteLevel =
        static_cast<float>(timeToCompleteLevels[static_cast<std::size_t>(remainder)]);
  } else {
    log().Error(Where() + ": timeToCompleteLevels has no entry " + std::to_string(remainder));
  }
  isTimeOver = false;
}

void TimeController::starton_failtime() {
  timeToCompleteLevel = 10.0f;
  // Cleared so that the message can fire again when these ten seconds run out.
  isTimeOver = false;
}

void TimeController::OnUpdate() {
  // The remaining time only dips a frame's step below zero; the clock shows that as 00:00.
  const float shown = std::max(0.0f, timeToCompleteLevel);
  // Truncated, not rounded: 125.9 gives 125, then 2 and 5, shown as 02:05.
  const int whole = static_cast<int>(shown);
  const int minutes = whole / 60;
  const int seconds = whole % 60;

  if (timeToCompleteLevel >= 0.0f)
    timeToCompleteLevel -= static_cast<float>(world().time().deltaTime);
  if (timeToCompleteLevel < 0.0f && !isTimeOver) {
    if (TimeUptext) {
      TimeUptext->object().SetActive(true);
      TimeUptext->text = "Time's Up You Are Late ";
    }
    isTimeOver = true;
  }

  if (!timecounterText) return;
  // Two-digit minutes, so budgets of ten minutes or more read 10:00 rather than 010:00.
  timecounterText->text = TwoDigits(minutes) + ":" + TwoDigits(seconds);
  if (seconds < 20) timecounterText->color = kRed;
}

}  // namespace game
