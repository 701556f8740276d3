#include "engine/media/ModelRenderer.h"

#include <glm/gtx/matrix_decompose.hpp>

#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/media/Media.h"
#include "engine/media/ModelLibrary.h"
#include "engine/world/World.h"

namespace eng {

namespace {

template <class T>
T* OnSelfOrAbove(SceneObject* o) {
  for (; o; o = o->parent())
    if (T* c = o->GetComponent<T>()) return c;
  return nullptr;
}

void Decompose(const glm::mat4& m, glm::vec3& t, glm::quat& r, glm::vec3& s) {
  glm::vec3 skew;
  glm::vec4 perspective;
  if (!glm::decompose(m, s, r, t, skew, perspective)) {
    t = glm::vec3(m[3]);
    r = glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    s = glm::vec3(1.0f);
  }
}

}  // namespace

void Codec<ModelPath>::Parse(const Node& n, ModelPath& v, CodecContext& ctx) {
  Codec<std::string>::Parse(n, v.value, ctx);
  if (std::string why = ModelLibrary::CheckPath(v.value); !why.empty())
    throw ParseError("'" + v.value + "': " + why);
}

void ModelRenderer::OnWake() {
  woken_ = true;
  asset_ = world().Cache<ModelLibrary>().Get(model.value);
  if (asset_) RestPose(*asset_, pose_);
}

void ModelRenderer::Bind(ModelNode& node) {
  bound_.push_back(node.HandleAs<ModelNode>());
}

void ModelRenderer::ComputePose() {
  posedFrame_ = world().time().frameCount;
  if (!asset_) {
    matrices_.clear();
    return;
  }
  RestPose(*asset_, pose_);
  SceneObject* self = &object();
  if (Animator* animator = OnSelfOrAbove<Animator>(self); animator && animator->HasController()) {
    animator->Pose(*asset_, pose_, object().path());
  } else if (LegacyAnimation* legacy = OnSelfOrAbove<LegacyAnimation>(self);
             legacy && !legacy->playing.empty()) {
    if (int clip = asset_->FindClip(legacy->playing); clip >= 0)
      SampleClip(asset_->clips[static_cast<std::size_t>(clip)],
                 static_cast<float>(world().time().time - legacy->playingSince), pose_);
  }
  // Nodes the scene moves are drawn where their objects are, relative to the model's parent node.
  const glm::mat4 toModel = kModelMirror * glm::inverse(transform().localToWorld());
  bool anyLed = false;
  for (const Handle<ModelNode>& h : bound_)
    if (h && !h->follow && h->index_ >= 0) anyLed = true;
  PoseMatrices(*asset_, pose_, matrices_);
  if (!anyLed) return;
  for (const Handle<ModelNode>& h : bound_) {
    if (!h || h->follow || h->index_ < 0) continue;
    const auto k = static_cast<std::size_t>(h->index_);
    const int parent = asset_->nodes[k].parent;
    const glm::mat4 parentModel =
        parent >= 0 ? matrices_[static_cast<std::size_t>(parent)] : glm::mat4(1.0f);
    const glm::mat4 local = glm::inverse(parentModel) * toModel * h->transform().localToWorld();
    Decompose(local, pose_[k].translation, pose_[k].rotation, pose_[k].scale);
  }
  PoseMatrices(*asset_, pose_, matrices_);
}

const std::vector<glm::mat4>& ModelRenderer::NodeMatrices() {
  if (posedFrame_ != world().time().frameCount) ComputePose();
  return matrices_;
}

bool ModelRenderer::NodeMatrix(const std::string& node, glm::mat4& out) {
  if (!asset_) return false;
  const int i = asset_->FindNode(node);
  if (i < 0) return false;
  out = kModelMirror * NodeMatrices()[static_cast<std::size_t>(i)] * kModelMirror;
  return true;
}

bool ModelRenderer::IsStill() const {
  if (!asset_) return true;
  for (const Handle<ModelNode>& h : bound_)
    if (h && !h->follow && h->index_ >= 0) return false;
  SceneObject* self = &object();
  if (Animator* a = OnSelfOrAbove<Animator>(self); a && a->HasController()) return false;
  if (LegacyAnimation* l = OnSelfOrAbove<LegacyAnimation>(self); l && !l->playing.empty())
    return asset_->FindClip(l->playing) < 0;
  return true;
}

void ModelRenderer::OnAfterUpdate() {
  if (!asset_ || bound_.empty()) return;
  posedFrame_ = -1;  // what moved this frame counts
  const std::vector<glm::mat4>& m = NodeMatrices();
  const glm::mat4 toWorld = transform().localToWorld();
  for (const Handle<ModelNode>& h : bound_) {
    if (!h || !h->follow || h->index_ < 0) continue;
    glm::vec3 t, s;
    glm::quat r;
    SceneObject& o = h->object();
    const glm::mat4 node = kModelMirror * m[static_cast<std::size_t>(h->index_)] * kModelMirror;
    if (o.parent() == &object()) {
      Decompose(node, t, r, s);
      o.transform().SetLocalPosition(t);
      o.transform().SetLocalRotation(r);
      o.transform().SetLocalScale(s);
    } else {
      Decompose(toWorld * node, t, r, s);
      o.transform().SetPosition(t);
      o.transform().SetRotation(r);
    }
  }
}

void ModelNode::OnWake() {
  ModelRenderer* r = object().parent() ? OnSelfOrAbove<ModelRenderer>(object().parent()) : nullptr;
  if (!r) {
    log().Error(object().path() + ": ModelNode '" + node + "' has no ModelRenderer above it");
    return;
  }
  renderer_ = r->HandleAs<ModelRenderer>();
  if (!r->asset()) return;  // the model's own error is already logged
  index_ = r->asset()->FindNode(node);
  if (index_ < 0) {
    log().Error(object().path() + ": model '" + r->model.value + "' has no node '" + node + "'");
    return;
  }
  r->Bind(*this);
}

void RegisterModelClasses(Registry& reg) {
  reg.Class<ModelRenderer>("ModelRenderer")
      .Field("model", &ModelRenderer::model)
      .Field("color", &ModelRenderer::color)
      .Field("castShadows", &ModelRenderer::castShadows);
  reg.Class<ModelNode>("ModelNode")
      .Field("node", &ModelNode::node)
      .Required()
      .Field("follow", &ModelNode::follow);
}

}  // namespace eng
