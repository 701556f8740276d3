#include "game/tasks/FootStepHighlight.h"

#include "engine/core/SceneObject.h"
#include "engine/media/Media.h"
#include "game/tasks/HomeHelpers.h"

namespace game {

namespace {
bool Usable(const FootStepHighlight& f) {
  return !f.footsprite.empty() && f.directionspeed > 0.0f;
}
}  // namespace

void FootStepHighlight::OnWake() {
  if (footsprite.empty()) ReportField(*this, "field 'footsprite' is empty; nothing is lit");
  if (!(directionspeed > 0.0f))
    ReportField(*this, "field 'directionspeed' must be above 0, is " +
                           std::to_string(directionspeed) + "; nothing is lit");
}

void FootStepHighlight::OnStart() {
  n = 0;
  // A zero interval would repeat without end within one frame.
  if (Usable(*this)) InvokeRepeating("pointing", 0.5, directionspeed);
}

void FootStepHighlight::pointing() {
  if (footsprite.empty()) return;
  // Wraps to 0 after the last; an index from the scene outside the row starts again at 0.
  const int count = static_cast<int>(footsprite.size());
  n = (n >= 0 && n + 1 < count) ? n + 1 : 0;
  for (auto& s : footsprite)
    if (s) s->color = glm::vec4(1.0f);
  if (auto& lit = footsprite[static_cast<std::size_t>(n)]) lit->color = glm::vec4(0, 1, 0, 1);
}

}  // namespace game
