/*
 * Entering the trigger sets a flag, and the door opens only when Open is called after that. Open
 * turns the player and switches the two object lists at once, while the routine it starts plays
 * the door animation a second later and then deactivates this object. The static handle lets other
 * code reach the zone.
 */
#include "game/tasks/Door_Action.h"

#include <glm/glm.hpp>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/media/Media.h"
#include "engine/physics/Collider.h"
#include "game/gameplay/Game_Controller.h"
#include "game/state/Activation.h"

namespace game {

eng::Handle<Door_Action> Door_Action::instance;

void Door_Action::OnWake() {
  instance = HandleAs<Door_Action>();
}

void Door_Action::OnTriggerEnter(eng::Collider& other) {
  if (!other.object().CompareTag("Player")) return;
  _this = true;
  log().Info("Player Enter");
}

// Leaving only logs: _this stays set, so Open still works after the player has stepped out.
void Door_Action::OnTriggerLeave(eng::Collider& other) {
  if (!other.object().CompareTag("Player")) return;
  log().Info("Player Exit");
}

void Door_Action::Open() {
  if (!_this) return;
  StartRoutine(Open_Delay(), "Open_Delay");
  Game_Controller* hub = Game_Controller::instance.get();
  if (hub && hub->Player) {
    eng::Transform& player = hub->Player->transform();
    if (door_knob) player.LookAt(door_knob->transform().position());
    // Stand upright facing the door.
    const glm::vec3 euler = player.eulerAngles();
    if (euler.x > 0.0f) player.SetEulerAngles(glm::vec3(0.0f, euler.y, 0.0f));
  }
  SetAllActive(ActiveObjs, true);
  // Runs second, so an object named in both lists ends up inactive.
  SetAllActive(DeactiveObjs, false);
}

eng::Routine Door_Action::Open_Delay() {
  co_await eng::WaitSeconds{1.0};
  if (_door) _door->Play(innertriger ? "DoorInside" : "DoorOutside");
  object().SetActive(false);
}

}  // namespace game
