#include "game/tasks/Uniformchange.h"

#include "engine/core/SceneObject.h"
#include "engine/media/Media.h"
#include "engine/physics/Collider.h"
#include "game/tasks/HomeHelpers.h"

namespace game {

void Uniformchange::OnWake() {
  if (!_material) ReportField(*this, "field '_material' is not set");
  if (Uniform.empty()) ReportField(*this, "field 'Uniform' is empty");
}

void Uniformchange::OnTriggerEnter(eng::Collider& other) {
  if (!other.object().CompareTag("Hand")) return;
  ShowEmptyPanel();
  SetAllActive(Active_obj, true);
  object().SetActive(false);
  // On the shared material itself: every renderer using it changes, and nothing sets it back.
  if (_material && !Uniform.empty()) _material->mainTexture = Uniform;
}

}  // namespace game
