/*
 * Places the wheels at their model nodes' rest pose on start, then turns them by the distance
 * travelled along the facing. The position kept in last_ links the frames: each update measures
 * from it and replaces it. Wheels that are not bound to a model node are logged and not placed,
 * but OnUpdate still turns them.
 */
#include "engine/kits/RollingWheels.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/matrix_decompose.hpp>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/media/ModelRenderer.h"
#include "engine/media/Pose.h"

namespace eng {

void RollingWheels::OnStart() {
  last_ = transform().position();
  std::vector<NodePose> pose;
  std::vector<glm::mat4> rest;
  for (std::size_t i = 0; i < wheels.size(); ++i) {
    SceneObject* wheel = wheels[i].get();
    ModelNode* bound = wheel ? wheel->GetComponent<ModelNode>() : nullptr;
    ModelRenderer* renderer = bound ? bound->renderer() : nullptr;
    if (!renderer || !renderer->asset() || bound->nodeIndex() < 0) {
      log().Info(Where() + ": field 'wheels' entry " + std::to_string(i) +
                 " is not a bound node of a model; it is left as it is");
      continue;
    }
    if (bound->follow)
      log().Info(Where() + ": wheel '" + wheel->path() +
                 "' follows its model's pose, which overrides the rolling; set follow false");
    const Model& model = *renderer->asset();
    RestPose(model, pose);
    PoseMatrices(model, pose, rest);
    // As a followed node is placed: in the renderer's space when directly under it, else in the
    // world's.
    const bool under = wheel->parent() == &renderer->object();
    const glm::mat4 node =
        kModelMirror * rest[static_cast<std::size_t>(bound->nodeIndex())] * kModelMirror;
    // A wheel directly under the renderer takes the node matrix as its local pose; any other needs
    // the renderer's world matrix applied first.
    const glm::mat4 m = under ? node : renderer->transform().localToWorld() * node;
    glm::vec3 t, s, skew;
    glm::vec4 perspective;
    glm::quat r;
    if (!glm::decompose(m, s, r, t, skew, perspective)) continue;
    if (under) {
      wheel->transform().SetLocalPosition(t);
      wheel->transform().SetLocalRotation(r);
      wheel->transform().SetLocalScale(s);
    } else {
      // Only position and rotation are set in world space; the wheel keeps the scale it has.
      wheel->transform().SetPosition(t);
      wheel->transform().SetRotation(r);
    }
  }
}

void RollingWheels::OnEnable() {
  // Measuring starts afresh, so a move made while disabled does not spin the wheels on return.
  last_ = transform().position();
}

void RollingWheels::OnUpdate() {
  const glm::vec3 now = transform().position();
  const float along = glm::dot(now - last_, transform().forward());
  // Updated before the early return, so a sideways slide is not carried over and counted once the
  // facing changes.
  last_ = now;
  if (along == 0.0f || !(radius > 0.0f)) return;
  rolled += along;
  // Positive turns about x roll a wheel forwards (its top moves along +z).
  const glm::quat turn = glm::angleAxis(along / radius, glm::vec3(1, 0, 0));
  // The turn is in radians: 0.6 m travelled on a 0.3 m radius gives 2. Multiplying on the right
  // turns each wheel about its own x axis, whatever its rest rotation.
  for (const ObjectHandle& w : wheels)
    if (w) w->transform().SetLocalRotation(w->transform().localRotation() * turn);
}

}  // namespace eng
