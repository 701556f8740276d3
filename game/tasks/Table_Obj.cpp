/*
 * Shows the keyboard or the book one second after the matching routine runs, and completes the
 * level through the hub after two. Unset handles are reported on waking and skipped later.
 */
#include "game/tasks/Table_Obj.h"

#include "engine/core/SceneObject.h"
#include "game/gameplay/Game_Controller.h"
#include "game/gameplay/Timer.h"
#include "game/tasks/HomeHelpers.h"

namespace game {

void Table_Obj::OnWake() {
  if (!keyboard) ReportField(*this, "field 'keyboard' is not set");
  if (!book) ReportField(*this, "field 'book' is not set");
}

eng::Routine Table_Obj::keyboard_On() {
  co_await eng::WaitSeconds{1.0};
  if (keyboard) keyboard->SetActive(true);
}

eng::Routine Table_Obj::book_On() {
  co_await eng::WaitSeconds{1.0};
  if (book) book->SetActive(true);
}

eng::Routine Table_Obj::Level_Completed() {
  Timer::GameStarted = false;  // the level clock stops while the desk finishes
  co_await eng::WaitSeconds{2.0};
  // Looked up after the wait, so the hub used is the one present now.
  if (Game_Controller* hub = Game_Controller::instance.get())
    hub->LevelCompleted();
  else
    ReportField(*this, "no gameplay hub to complete the level");
}

}  // namespace game
