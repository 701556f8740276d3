/*
 * Helpers that quietly do nothing when the label, hub, player, animator or renderer they need is
 * absent.
 */
#include "game/tasks/TaskHelpers.h"

#include "engine/core/SceneObject.h"
#include "engine/media/Media.h"
#include "engine/ui/Ui.h"
#include "game/gameplay/Game_Controller.h"

namespace game {

void ShowObjective(const eng::Handle<eng::Label>& label, const std::string& text) {
  if (!label) return;
  // The panel is optional: a label without a parent still gets its text.
  if (eng::SceneObject* panel = label->object().parent()) panel->SetActive(true);
  label->SetText(text);
}

void SetCarryWeight(float weight) {
  Game_Controller* hub = Game_Controller::instance.get();
  if (!hub || !hub->Player) return;
  if (auto* anim = hub->Player->GetComponent<eng::Animator>()) anim->SetLayerWeight(6, weight);
}

void Blink(eng::MeshRenderer* renderer) {
  if (renderer) renderer->SetEnabled(!renderer->enabled());
}

}  // namespace game
