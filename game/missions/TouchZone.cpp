/*
 * Filters trigger contacts by tag, so that only a collider whose object carries touchTag raises
 * onEnter or onLeave.
 */
#include "game/missions/TouchZone.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"

namespace game {

void TouchZone::OnTriggerEnter(eng::Collider& other) {
  if (other.object().CompareTag(touchTag)) onEnter.Invoke(*this, "onEnter");
}

void TouchZone::OnTriggerLeave(eng::Collider& other) {
  if (other.object().CompareTag(touchTag)) onLeave.Invoke(*this, "onLeave");
}

}  // namespace game
