/*
 * Carries a pose from clip keys to skinned vertices. RestPose sizes and fills the pose, SampleClip
 * writes a clip's values over it, and BlendPose mixes in a second pose. PoseMatrices then chains
 * the local transforms down the node tree, and SkinPalette and SkinVertex apply the result to a
 * skin. RestPose comes first because SampleClip skips nodes the pose has no room for.
 */
#include "engine/media/Pose.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

namespace eng {

void RestPose(const Model& model, std::vector<NodePose>& pose) {
  pose.resize(model.nodes.size());
  for (std::size_t i = 0; i < model.nodes.size(); ++i)
    pose[i] = {model.nodes[i].translation, model.nodes[i].rotation, model.nodes[i].scale};
}

namespace {

// The tangents m0 and m1 are per second, so they are scaled by the key spacing dt to fit t, which
// runs from 0 to 1.
glm::vec4 Hermite(const glm::vec4& p0, const glm::vec4& m0, const glm::vec4& p1,
                  const glm::vec4& m1, float t, float dt) {
  const float t2 = t * t, t3 = t2 * t;
  return (2 * t3 - 3 * t2 + 1) * p0 + (t3 - 2 * t2 + t) * dt * m0 + (-2 * t3 + 3 * t2) * p1 +
         (t3 - t2) * dt * m1;
}

// Normalizes, since interpolated or stored values may not have unit length; a near-zero one
// becomes no rotation instead of a division by almost nothing.
glm::quat AsQuat(const glm::vec4& v) {
  glm::quat q(v.w, v.x, v.y, v.z);
  const float len = glm::length(q);
  return len > 1e-6f ? q / len : glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
}

// Needs at least one key, which SampleClip checks. Times outside the keys hold the first or last
// value. Cubic channels store three entries per key: in-tangent, value, out-tangent, so key 2 has
// its value at index 7.
glm::vec4 Sample(const ModelChannel& ch, float time, bool rotation) {
  const std::vector<float>& ts = ch.times;
  const bool cubic = ch.interpolation == Interpolation::CubicSpline;
  auto value = [&](std::size_t k) { return ch.values[cubic ? 3 * k + 1 : k]; };
  if (time <= ts.front()) return value(0);
  if (time >= ts.back()) return value(ts.size() - 1);
  // The time lies strictly between the first and last key here, so k1 is at least 1 and within
  // range. With keys at 0, 1 and 3, time 2 gives k1 = 2, k0 = 1 and t = 0.5.
  const std::size_t k1 =
      static_cast<std::size_t>(std::upper_bound(ts.begin(), ts.end(), time) - ts.begin());
  const std::size_t k0 = k1 - 1;
  const float dt = ts[k1] - ts[k0];
  const float t = dt > 0 ? (time - ts[k0]) / dt : 0.0f;
  switch (ch.interpolation) {
    case Interpolation::Step:
      return value(k0);
    case Interpolation::CubicSpline: {
      glm::vec4 v = Hermite(value(k0), ch.values[3 * k0 + 2], value(k1), ch.values[3 * k1], t, dt);
      if (rotation) {
        const glm::quat q = AsQuat(v);
        v = glm::vec4(q.x, q.y, q.z, q.w);
      }
      return v;
    }
    case Interpolation::Linear:
    default:
      if (rotation) {
        const glm::quat q = glm::slerp(AsQuat(value(k0)), AsQuat(value(k1)), t);
        return glm::vec4(q.x, q.y, q.z, q.w);
      }
      return glm::mix(value(k0), value(k1), t);
  }
}

}  // namespace

void SampleClip(const ModelClip& clip, float time, std::vector<NodePose>& pose,
                std::vector<std::uint8_t>* touched) {
  time = std::clamp(time, 0.0f, clip.length);
  for (const ModelChannel& ch : clip.channels) {
    // A negative node turns into a huge index here, so the size check skips it too.
    const std::size_t n = static_cast<std::size_t>(ch.node);
    if (n >= pose.size() || ch.times.empty()) continue;
    const glm::vec4 v = Sample(ch, time, ch.path == ChannelPath::Rotation);
    switch (ch.path) {
      case ChannelPath::Translation:
        pose[n].translation = glm::vec3(v);
        break;
      case ChannelPath::Rotation:
        pose[n].rotation = AsQuat(v);
        break;
      case ChannelPath::Scale:
        pose[n].scale = glm::vec3(v);
        break;
    }
    if (touched && n < touched->size()) (*touched)[n] = 1;
  }
}

void BlendPose(std::vector<NodePose>& a, const std::vector<NodePose>& b, float t,
               const std::vector<std::uint8_t>& mask) {
  t = std::clamp(t, 0.0f, 1.0f);
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    // With a mask given, nodes beyond its end are left alone, as if their entry were 0.
    if (!mask.empty() && (i >= mask.size() || !mask[i])) continue;
    a[i].translation = glm::mix(a[i].translation, b[i].translation, t);
    a[i].rotation = glm::slerp(a[i].rotation, b[i].rotation, t);
    a[i].scale = glm::mix(a[i].scale, b[i].scale, t);
  }
}

glm::mat4 PoseMatrix(const NodePose& p) {
  return glm::translate(glm::mat4(1.0f), p.translation) * glm::mat4_cast(p.rotation) *
         glm::scale(glm::mat4(1.0f), p.scale);
}

// Relies on model.order listing each parent before its children, since a child multiplies the
// parent's finished matrix. The pose must cover every node.
void PoseMatrices(const Model& model, const std::vector<NodePose>& pose,
                  std::vector<glm::mat4>& out) {
  out.resize(model.nodes.size());
  for (int i : model.order) {
    const auto k = static_cast<std::size_t>(i);
    const glm::mat4 local = PoseMatrix(pose[k]);
    const int parent = model.nodes[k].parent;
    out[k] = parent >= 0 ? out[static_cast<std::size_t>(parent)] * local : local;
  }
}

// The node must have a skin, and `matrices` must come from PoseMatrices for the same model.
void SkinPalette(const Model& model, int node, const std::vector<glm::mat4>& matrices,
                 std::vector<glm::mat4>& out) {
  const ModelTreeNode& n = model.nodes[static_cast<std::size_t>(node)];
  const ModelSkin& skin = model.skins[static_cast<std::size_t>(n.skin)];
  const glm::mat4 toNode = glm::inverse(matrices[static_cast<std::size_t>(node)]);
  out.resize(skin.joints.size());
  for (std::size_t j = 0; j < skin.joints.size(); ++j)
    out[j] = toNode * matrices[static_cast<std::size_t>(skin.joints[j])] * skin.inverseBind[j];
}

// Sums four joint matrices by weight. Without joints or a palette the vertex stays where it is.
glm::vec3 SkinVertex(const ModelPrimitive& p, std::size_t v,
                     const std::vector<glm::mat4>& palette) {
  if (p.joints.empty() || palette.empty()) return p.positions[v];
  glm::mat4 m(0.0f);
  for (int c = 0; c < 4; ++c) m += p.weights[v][c] * palette[p.joints[v][c]];
  return glm::vec3(m * glm::vec4(p.positions[v], 1.0f));
}

}  // namespace eng
