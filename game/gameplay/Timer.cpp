/*
 * Runs the level countdown. OnWake loads the budget of the selected level, and OnUpdate spends
 * none of it until GameStarted is set. Each running frame writes the clock text, works out whether
 * the warning may sound, and goes to TimeOut once no time is left. TimeOut sets timeup, and while
 * that stays set OnUpdate returns early, so the level is not failed again on the next frame.
 */
#include "game/gameplay/Timer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/ui/Ui.h"
#include "engine/world/World.h"
#include "game/frontend/LevelSelectionHandler.h"
#include "game/gameplay/Game_Controller.h"

namespace game {

eng::Handle<Timer> Timer::timemanager;
bool Timer::GameStarted = false;
bool Timer::timeup = false;

namespace {
constexpr float kHurryUpBelow = 30.0f;
constexpr float kHurryUpAbove = 0.5f;
const glm::vec4 kRed{1.0f, 0.0f, 0.0f, 1.0f};

bool ActiveInScene(const eng::ObjectHandle& o) {
  return o && o->activeInHierarchy();
}
}  // namespace

void Timer::OnWake() {
  const int level = LevelSelectionHandler::Level_No;
  if (level >= 0 && static_cast<std::size_t>(level) < LevelsTime.size()) {
    time = LevelsTime[static_cast<std::size_t>(level)];
  } else {
    log().Error(Where() + ": LevelsTime has no budget for level " + std::to_string(level));
  }
  timemanager = HandleAs<Timer>();
}

void Timer::OnStart() {
  if (HurryupSound) HurryupSound->SetActive(false);
  if (timeupSound) timeupSound->SetActive(false);
  GameStarted = false;
}

void Timer::OnUpdate() {
  if (timeup || !GameStarted) return;
  ShowTime();
  time -= static_cast<float>(world().time().deltaTime);
  // A one-digit second gets a leading zero: 65 s gives 1 and 5, shown as 1:05.
  if (TimeDisplay) TimeDisplay->text = minutes + (seconds.size() < 2 ? ":0" : ":") + seconds;

  // Decided afresh each frame, so the sound also stops when a panel opens or the time drops to
  // 0.5.
  bool warning = false;
  if (time < kHurryUpBelow && time > kHurryUpAbove) {
    if (TimeDisplay) TimeDisplay->color = kRed;
    warning = WarningAllowed();
  }
  if (HurryupSound) HurryupSound->SetActive(warning);

  if (time <= 0.0f && !timeup) TimeOut();
}

void Timer::ShowTime() {
  // Rounded as a whole, so a remainder that rounds up to 60 carries into the minutes: 59.7 s
  // reads 1:00, never 0:60.
  const long shown = std::max(0L, std::lround(time));
  minutes = std::to_string(shown / 60);
  seconds = std::to_string(shown % 60);
}

// Quiet while the failed, pause or completed panel is visible. Without a hub there are no panels
// to ask about, so the warning may sound.
bool Timer::WarningAllowed() const {
  const Game_Controller* hub = Game_Controller::instance.get();
  if (!hub) return true;
  return !ActiveInScene(hub->FailedPanel) && !ActiveInScene(hub->PausePanel) &&
         !ActiveInScene(hub->CompletedPanel);
}

void Timer::TimeOut() {
  timeup = true;
  if (TimeupPanel) TimeupPanel->SetActive(true);
  if (Game_Controller* hub = Game_Controller::instance.get()) {
    hub->LevelFailed();
    if (hub->LevelfailMsg)
      if (auto* label = hub->LevelfailMsg->GetComponentInChildren<eng::Label>())
        label->text = "Time's up";
  } else {
    log().Error(Where() + ": no gameplay hub to fail the level");
  }
  if (timeupSound) timeupSound->SetActive(true);
}

}  // namespace game
