// Switching scene references on and off: references may be left empty (or outlive their object),
// and switching an absent object does nothing.
#pragma once

#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/SceneObject.h"

namespace game {

inline void SetActive(eng::SceneObject* object, bool active) {
  if (object) object->SetActive(active);
}
inline void SetActive(const eng::ObjectHandle& object, bool active) {
  SetActive(object.get(), active);
}
inline void SetActive(const eng::ObjectHandle* object, bool active) {
  if (object) SetActive(*object, active);
}
inline void SetAllActive(const std::vector<eng::ObjectHandle>& objects, bool active) {
  for (const auto& o : objects) SetActive(o, active);
}
// The object and its parent, for models kept under a rig that may be inactive.
inline void ActivateWithParent(const eng::ObjectHandle& object) {
  if (!object) return;
  SetActive(object->parent(), true);
  object->SetActive(true);
}

}  // namespace game
