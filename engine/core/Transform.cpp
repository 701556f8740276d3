/*
 * Converts between the local values an object stores and its world pose by climbing the parent
 * chain. World getters recurse up to the root; world setters go the other way, undoing the
 * parent's pose and storing a local value. Translate, RotateAround and LookAt are built on those
 * getters and setters. For a root, local and world values are the same.
 */
#include "engine/core/Transform.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/euler_angles.hpp>

#include "engine/core/SceneObject.h"

namespace eng {

namespace {
const Transform* ParentOf(const SceneObject& o) {
  return o.parent() ? &o.parent()->transform() : nullptr;
}
float Wrap360(float deg) {
  float r = std::fmod(deg, 360.0f);
  if (r < 0) r += 360.0f;
  // A tiny negative angle from rounding, say -0.00001, would read as almost 360 after the shift;
  // it becomes 0 instead, which keeps results below 360.
  if (r >= 360.0f - 1e-4f) r = 0.0f;
  return r;
}
}  // namespace

glm::mat4 Transform::localToWorld() const {
  glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition_) *
                    glm::mat4_cast(localRotation_) * glm::scale(glm::mat4(1.0f), localScale_);
  const Transform* p = ParentOf(owner_);
  return p ? p->localToWorld() * local : local;
}

glm::vec3 Transform::position() const {
  const Transform* p = ParentOf(owner_);
  return p ? p->TransformPoint(localPosition_) : localPosition_;
}

glm::quat Transform::rotation() const {
  const Transform* p = ParentOf(owner_);
  return p ? glm::normalize(p->rotation() * localRotation_) : localRotation_;
}

// Scales are multiplied per axis without regard to rotation, so a rotated child under an unevenly
// scaled parent gets only an approximation.
glm::vec3 Transform::lossyScale() const {
  const Transform* p = ParentOf(owner_);
  return p ? p->lossyScale() * localScale_ : localScale_;
}

void Transform::SetPosition(glm::vec3 pos) {
  const Transform* p = ParentOf(owner_);
  localPosition_ = p ? glm::vec3(glm::inverse(p->localToWorld()) * glm::vec4(pos, 1.0f)) : pos;
}

void Transform::SetRotation(glm::quat q) {
  const Transform* p = ParentOf(owner_);
  // World rotation is parent times local, so the parent's inverse goes on the left.
  localRotation_ = glm::normalize(p ? glm::inverse(p->rotation()) * q : q);
}

void Transform::Translate(glm::vec3 delta, Space space) {
  SetPosition(position() + (space == Space::Self ? rotation() * delta : delta));
}

void Transform::Rotate(glm::vec3 eulerDegrees, Space space) {
  glm::quat r = FromEuler(eulerDegrees);
  if (space == Space::Self) {
    // Multiplying on the right turns about the object's own axes; the world branch multiplies on
    // the left to turn about the world's.
    SetLocalRotation(localRotation_ * r);
  } else {
    glm::quat world = rotation();
    SetRotation(r * world);
  }
}

void Transform::RotateAround(glm::vec3 point, glm::vec3 axis, float degrees) {
  glm::quat r = glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
  SetPosition(point + r * (position() - point));
  SetRotation(r * rotation());
}

void Transform::LookAt(glm::vec3 target, glm::vec3 worldUp) {
  glm::vec3 dir = target - position();
  if (glm::length(dir) < 1e-6f) return;
  dir = glm::normalize(dir);
  glm::vec3 up = worldUp;
  // With up nearly parallel to the direction the cross product below would vanish, so z stands in:
  // looking along (0, 1, 0) gives right (-1, 0, 0) and up (0, 0, 1).
  if (std::abs(glm::dot(dir, glm::normalize(up))) > 0.9999f) up = glm::vec3(0, 0, 1);
  // Our forward is +z: build a basis with z along the direction.
  glm::vec3 right = glm::normalize(glm::cross(up, dir));
  glm::vec3 realUp = glm::cross(dir, right);
  glm::mat3 basis(right, realUp, dir);
  SetRotation(glm::quat_cast(basis));
}

// Applied link by link rather than through matrices: this runs for every collider on every
// physics step.
glm::vec3 Transform::TransformPoint(glm::vec3 p) const {
  // Each link scales, then rotates, then translates, the same order as the matrix in localToWorld.
  for (const Transform* t = this; t; t = ParentOf(t->owner_))
    p = t->localPosition_ + t->localRotation_ * (t->localScale_ * p);
  return p;
}

glm::vec3 Transform::InverseTransformPoint(glm::vec3 p) const {
  return glm::vec3(glm::inverse(localToWorld()) * glm::vec4(p, 1.0f));
}

glm::quat Transform::FromEuler(glm::vec3 d) {
  glm::vec3 r = glm::radians(d);
  // z first, then x, then y (rotations compose right to left).
  return glm::normalize(glm::angleAxis(r.y, glm::vec3(0, 1, 0)) *
                        glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
                        glm::angleAxis(r.z, glm::vec3(0, 0, 1)));
}

glm::vec3 Transform::ToEuler(glm::quat q) {
  glm::mat4 m = glm::mat4_cast(glm::normalize(q));
  float y = 0, x = 0, z = 0;
  glm::extractEulerAngleYXZ(m, y, x, z);
  return {Wrap360(glm::degrees(x)), Wrap360(glm::degrees(y)), Wrap360(glm::degrees(z))};
}

}  // namespace eng
