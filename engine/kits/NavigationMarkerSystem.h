// HUD navigation markers: tracks where the current target lies as seen from the player. The
// drawing front end reads targetDistance and targetDirection; headless, this is all there is.
#pragma once

#include <glm/glm.hpp>

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace eng {

class Camera;
class NavigationTarget;

class NavigationMarkerSystem : public Component {
 public:
  Handle<Camera> playerCamera;
  ObjectHandle playerController;  // the object whose transform the markers measure from
  // The current destination; when empty, the nearest active object marked as a target.
  ObjectHandle target;

  float targetDistance = 0.0f;
  glm::vec3 targetDirection{0.0f};  // unit vector from the player towards the target
  bool tracking = false;            // the two values above are current

  void SetTarget(ObjectHandle t) { target = std::move(t); }
  void ClearTarget() { target.reset(); }

  void OnAfterUpdate() override;

 private:
  SceneObject* CurrentTarget();
  // Every target of the scene, active or not, in enumeration order; found again only when the
  // scene's structure changed, so a frame costs the targets, not the scene.
  const std::vector<Handle<NavigationTarget>>& Targets();

  std::vector<Handle<NavigationTarget>> targets_;
  std::uint64_t targetsVersion_ = 0;
  bool targetsKnown_ = false;
};

}  // namespace eng
