/*
 * Copies the listed bools from this object's Animator to the target's, comparing each with the
 * value last passed. OnStart resets that memory and logs a missing end; OnUpdate looks both
 * Animators up afresh, so passing begins whenever both exist.
 */
#include "engine/media/AnimatorLink.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/media/Media.h"

namespace eng {

void AnimatorLink::OnStart() {
  passed_.assign(bools.size(), -1);
  if (!GetComponent<Animator>())
    log().Info(Where() + ": no Animator on its object; nothing is passed");
  if (!target || !target->GetComponent<Animator>())
    log().Info(Where() + ": field 'target' has no Animator; nothing is passed");
}

void AnimatorLink::OnUpdate() {
  Animator* from = GetComponent<Animator>();
  Animator* to = target ? target->GetComponent<Animator>() : nullptr;
  if (!from || !to) return;
  passed_.resize(bools.size(), -1);
  // A closed gate reads as false, so a bool last passed as true is passed once more as false.
  const bool open = !gate || gate->activeInHierarchy();
  for (std::size_t i = 0; i < bools.size(); ++i) {
    const bool value = open && from->GetBool(bools[i]);
    // Nothing is said until the source first reads true, so the target starts as it was.
    if (passed_[i] < 0 && !value) continue;
    if (passed_[i] == static_cast<signed char>(value)) continue;
    to->SetBool(bools[i], value);
    passed_[i] = static_cast<signed char>(value);
  }
}

}  // namespace eng
