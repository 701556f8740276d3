/*
 * Each late update picks one of three modes: zoom drag, turning drag or idle. The turning and idle
 * modes change the angles and pass them through Aim, which eases the rotation; Place then eases
 * the distance and sets the position from both. Init must run first, since it supplies the target
 * and takes the starting angles from the camera.
 */
#include "game/tasks/OrbitCameraBase.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/world/World.h"

namespace game {

namespace {
float AngleBetween(glm::vec3 a, glm::vec3 b) {
  // Rounding can push the dot product just past 1, where acos gives no number, hence the clamp.
  // The result lies between 0 and 180 degrees.
  const float d = glm::dot(glm::normalize(a), glm::normalize(b));
  return glm::degrees(std::acos(std::clamp(d, -1.0f, 1.0f)));
}
}  // namespace

// Folds back one turn at most before limiting: 370 becomes 10, but 800 becomes 440 and then ends
// at max.
float OrbitCameraBase::ClampAngle(float angle, float min, float max) {
  if (angle < -360.0f) angle += 360.0f;
  if (angle > 360.0f) angle -= 360.0f;
  return std::clamp(angle, min, max);
}

void OrbitCameraBase::OnStart() {
  started_ = true;
  Init();
}

void OrbitCameraBase::OnEnable() {
  // The first activation is covered by the start, which follows it.
  if (started_) Init();
}

void OrbitCameraBase::Init() {
  eng::Transform& cam = transform();
  if (!target) {
    eng::SceneObject& made = world().CreateObject("Cam Target");
    // Placed straight ahead at the set distance, so with no targetOffset the camera starts
    // circling from where it already stands.
    made.transform().SetPosition(cam.position() + cam.forward() * distance);
    target = made.handle();
  }
  currentDistance = desiredDistance = distance;
  position = cam.position();
  rotation = currentRotation = desiredRotation = cam.rotation();
  xDeg = AngleBetween(glm::vec3(1, 0, 0), cam.right());
  yDeg = AngleBetween(glm::vec3(0, 1, 0), cam.up());
  position = target->transform().position() -
             (rotation * glm::vec3(0, 0, 1) * currentDistance + targetOffset);
}

void OrbitCameraBase::Aim(float factor) {
  yDeg = ClampAngle(yDeg, static_cast<float>(yMinLimit), static_cast<float>(yMaxLimit));
  desiredRotation = eng::Transform::FromEuler(glm::vec3(yDeg, xDeg, 0.0f));
  currentRotation = transform().rotation();
  // With the default damping a drag passes 0.02 * 5 = 0.1, closing a tenth of the remaining turn
  // per frame; idle frames pass twice that.
  rotation = glm::slerp(currentRotation, desiredRotation, std::clamp(factor, 0.0f, 1.0f));
  transform().SetRotation(rotation);
}

void OrbitCameraBase::OnAfterUpdate() {
  const eng::Input& in = world().input();
  if (SkipFrame(in)) return;
  if (in.GetPointerButton(2) && in.GetKey(eng::keys::LeftAlt) &&
      in.GetKey(eng::keys::LeftControl)) {
    // Scaled by the distance itself, so zooming is finer close to the target. This mode leaves the
    // angles and the idle timer alone.
    desiredDistance -= in.GetAxis("Mouse Y") * kStep * static_cast<float>(zoomRate) * 0.125f *
                       std::abs(desiredDistance);
  } else if (in.GetPointerButton(0)) {
    xDeg += in.GetAxis("Mouse X") * xSpeed * kStep;
    yDeg -= in.GetAxis("Mouse Y") * ySpeed * kStep;
    Aim(kStep * zoomDampening);
    idleTimer = 0.0f;
    idleSmooth = 0.0f;
  } else {
    idleTimer += kStep;
    // At 0.02 per frame, the default of 1 is passed after about 50 idle frames, whatever the frame
    // rate.
    if (idleTimer > autoRotate && autoRotate > 0.0f) {
      RaiseIdle();
      xDeg += IdleDirection() * xSpeed * 0.001f * idleSmooth;
    }
    Aim(2.0f * kStep * zoomDampening);
  }
  Place();
}

void OrbitCameraBase::Place() {
  const eng::Input& in = world().input();
  // The wheel zooms in all three modes, as Place ends each frame that is not skipped.
  desiredDistance -= in.GetAxis("Mouse ScrollWheel") * kStep * static_cast<float>(zoomRate) *
                     std::abs(desiredDistance);
  desiredDistance = std::clamp(desiredDistance, minDistance, maxDistance);
  // By default a tenth of the gap is closed each frame: from 5 towards 10, the first step gives
  // 5.5.
  currentDistance +=
      (desiredDistance - currentDistance) * std::clamp(kStep * zoomDampening, 0.0f, 1.0f);
  if (!target) return;  // the target went away: nothing to circle
  position = target->transform().position() -
             (rotation * glm::vec3(0, 0, 1) * currentDistance + targetOffset);
  transform().SetPosition(position);
}

}  // namespace game
