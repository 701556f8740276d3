#include "player/window/Cutaway.h"

#include <algorithm>
#include <cmath>

namespace window {

namespace {

// Whether the segment from `a` to `b` passes through the box, each half extent grown by
// `margin` metres. The box's axes are its matrix's columns (rotated and scaled, not sheared).
bool SegmentMeetsBox(const glm::mat4& box, const glm::vec3& a, const glm::vec3& b, float margin) {
  const glm::vec3 centre(box[3]);
  float enter = 0.0f, leave = 1.0f;
  for (int axis = 0; axis < 3; ++axis) {
    const glm::vec3 column(box[axis]);
    const float length = glm::length(column);
    if (length <= 0.0f) return false;
    const glm::vec3 u = column / length;
    const float half = length * 0.5f + margin;
    const float from = glm::dot(a - centre, u), along = glm::dot(b - a, u);
    if (std::abs(along) < 1e-6f) {
      if (std::abs(from) > half) return false;
      continue;
    }
    float t0 = (-half - from) / along, t1 = (half - from) / along;
    if (t0 > t1) std::swap(t0, t1);
    enter = std::max(enter, t0);
    leave = std::min(leave, t1);
    if (enter > leave) return false;
  }
  return true;
}

}  // namespace

void Cutaway::Aim(const glm::vec3& eye, const glm::vec3& feet, float height) {
  aimed_ = true;
  eye_ = eye;
  feet_ = feet;
  height_ = height;
}

bool Cutaway::Hides(const glm::mat4& box) const {
  if (!aimed_) return false;
  for (float share : {0.15f, 0.5f, 1.0f}) {
    const glm::vec3 target = feet_ + glm::vec3(0.0f, height_ * share, 0.0f);
    const float length = glm::length(target - eye_);
    if (length <= kClearing) continue;  // the eye is at the player: nothing stands between
    const glm::vec3 end = eye_ + (target - eye_) * ((length - kClearing) / length);
    if (SegmentMeetsBox(box, eye_, end, kMargin)) return true;
  }
  return false;
}

glm::mat4 Cutaway::Drawn(const glm::mat4& box) const {
  if (!Hides(box)) return box;
  // Cut along the box's own up axis, keeping its bottom where it was.
  const float height = glm::length(glm::vec3(box[1]));
  if (height <= kStub) return box;
  const float share = kStub / height;
  glm::mat4 cut = box;
  cut[3] = box * glm::vec4(0.0f, -0.5f + share * 0.5f, 0.0f, 1.0f);
  cut[1] = box[1] * share;
  return cut;
}

}  // namespace window
