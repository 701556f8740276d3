/*
 * A touch by a "Hand" collider applies the two lists, shows the hub's empty panel if there is one,
 * and hides this object last. Activation runs before deactivation.
 */
#include "game/tasks/Objects_Handler.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "game/gameplay/Game_Controller.h"
#include "game/tasks/TaskHelpers.h"

namespace game {

void Objects_Handler::OnTriggerEnter(eng::Collider& other) {
  if (!other.object().CompareTag("Hand")) return;
  SetAllActive(Active_obj, true);
  SetAllActive(deactive_obj, false);
  if (Game_Controller* hub = Game_Controller::instance.get(); hub && hub->EmptyPanel)
    hub->EmptyPanel->SetActive(true);
  object().SetActive(false);
}

}  // namespace game
