/*
 * Poses a model's nodes and ties them to scene objects. A waking renderer fetches its model for
 * logic; a waking ModelNode looks up its index in that model and registers through Bind, so the
 * renderer has to wake first. ComputePose lays animation over the rest pose and then takes in the
 * nodes led by scene objects, and NodeMatrices keeps the result under the frame number.
 * OnAfterUpdate poses afresh and moves the objects that follow their nodes. Material colours are
 * matched by name, both when parsed and when drawn.
 */
#include "engine/media/ModelRenderer.h"

#include <glm/gtx/matrix_decompose.hpp>
#include <sstream>

#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/media/Media.h"
#include "engine/media/ModelLibrary.h"
#include "engine/world/World.h"

namespace eng {

namespace {

// Returns the nearest component, starting with the object itself; a null start gives null.
template <class T>
T* OnSelfOrAbove(SceneObject* o) {
  for (; o; o = o->parent())
    if (T* c = o->GetComponent<T>()) return c;
  return nullptr;
}

// A matrix that cannot be split, such as one with a zero scale, keeps only its position and gets
// no rotation and unit scale.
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

// Checks only the form of the path, not whether the file exists. An empty path is refused too.
void Codec<ModelPath>::Parse(const Node& n, ModelPath& v, CodecContext& ctx) {
  Codec<std::string>::Parse(n, v.value, ctx);
  if (std::string why = ModelLibrary::CheckPath(v.value); !why.empty())
    throw ParseError("'" + v.value + "': " + why);
}

void Codec<std::vector<MaterialColor>>::Parse(const Node& n, std::vector<MaterialColor>& v,
                                              CodecContext& ctx) {
  if (n.IsNull()) {
    v.clear();
    return;
  }
  if (!n.IsMap()) throw ParseError("expected a mapping of material names to colours");
  // Built aside and moved into v at the end, so a bad entry throws without leaving v half changed.
  std::vector<MaterialColor> out(n.size());
  for (std::size_t i = 0; i < n.size(); ++i) {
    Codec<std::string>::Parse(n.key(i), out[i].material, ctx);
    // Names must be unique because MaterialTint stops at the first entry that matches.
    for (std::size_t k = 0; k < i; ++k)
      if (out[k].material == out[i].material)
        throw ParseError("material '" + out[i].material + "' is given twice");
    try {
      Codec<glm::vec4>::Parse(n.value(i), out[i].color, ctx);
    } catch (const ParseError& e) {
      throw ParseError(out[i].material + ": " + e.what());
    }
  }
  v = std::move(out);
}

std::string Codec<std::vector<MaterialColor>>::Format(const std::vector<MaterialColor>& v) {
  std::string s = "{";
  for (std::size_t i = 0; i < v.size(); ++i)
    s += (i ? ", " : "") + Codec<std::string>::Format(v[i].material) + ": " +
         Codec<glm::vec4>::Format(v[i].color);
  return s + "}";
}

void ModelRenderer::OnWake() {
  woken_ = true;
  asset_ = world().Cache<ModelLibrary>().Get(model.value);
  if (!asset_) return;
  RestPose(*asset_, pose_);
  for (const MaterialColor& m : materialColors) CheckMaterial(m.material);
}

void ModelRenderer::CheckMaterial(const std::string& material) {
  if (!asset_) return;  // the model's own error is already logged
  for (const ModelMaterial& m : asset_->materials)
    if (m.name == material) return;
  log().Error(object().path() + ": model '" + model.value + "' has no material '" + material + "'");
}

// Changes an existing entry in place, so repeated calls for one material do not grow the list.
void ModelRenderer::SetMaterialColor(const std::string& material, const glm::vec4& c) {
  CheckMaterial(material);
  for (MaterialColor& m : materialColors)
    if (m.material == material) {
      m.color = c;
      return;
    }
  materialColors.push_back({material, c});
}

void ModelRenderer::SetMaterialColorText(const std::string& text) {
  // The name may hold spaces: the colour is the last three or four words.
  std::istringstream in(text);
  std::vector<std::string> words;
  for (std::string w; in >> w;) words.push_back(w);
  std::size_t numbers = 0;
  double d = 0.0;
  // Counts numbers from the end, four at most. "Dark Wood 0.2 0.3 0.8" gives 3, since "Wood" is
  // not a number; first is then 2, the name "Dark Wood" and the colour (0.2, 0.3, 0.8, 1).
  while (numbers < 4 && numbers < words.size() &&
         ReadNumber(words[words.size() - 1 - numbers], d) && std::isfinite(d))
    ++numbers;
  // When every word is a number, as in "1 0 0", no name is left and the text is refused.
  if (numbers < 3 || numbers == words.size()) {
    log().Error(object().path() + ": ModelRenderer: SetMaterialColor '" + text +
                "': expected a material name and 3 or 4 numbers (r g b [a])");
    return;
  }
  const std::size_t first = words.size() - numbers;
  glm::vec4 c(1.0f);
  for (std::size_t i = 0; i < numbers; ++i) {
    ReadNumber(words[first + i], d);
    c[static_cast<int>(i)] = static_cast<float>(d);
  }
  std::string name = words[0];
  for (std::size_t i = 1; i < first; ++i) name += " " + words[i];
  SetMaterialColor(name, c);
}

// An index outside the materials, or a missing model, gets the renderer's colour alone. Otherwise
// the two multiply by component: (0.5, 1, 1, 1) with an entry of (0.5, 0.5, 1, 1) gives (0.25,
// 0.5, 1, 1).
glm::vec4 ModelRenderer::MaterialTint(int index) const {
  if (index < 0 || !asset_ || static_cast<std::size_t>(index) >= asset_->materials.size())
    return color;
  const std::string& name = asset_->materials[static_cast<std::size_t>(index)].name;
  for (const MaterialColor& m : materialColors)
    if (m.material == name) return color * m.color;
  return color;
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
  // Starts from rest each time, since a clip overwrites only the channels it animates and last
  // frame's values would otherwise stay in the rest.
  RestPose(*asset_, pose_);
  SceneObject* self = &object();
  // An animator with a controller wins over a legacy clip. A clip name the model lacks leaves the
  // rest pose, and a clip that has run out holds its end because SampleClip clamps the time.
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
  // Needed before the led nodes are handled, because each of them reads its parent's matrix.
  // Without led nodes this is already the result.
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
  // The led nodes' poses have changed, so the matrices are rebuilt to carry that down to their
  // descendants.
  PoseMatrices(*asset_, pose_, matrices_);
}

const std::vector<glm::mat4>& ModelRenderer::NodeMatrices() {
  if (posedFrame_ != world().time().frameCount) ComputePose();
  return matrices_;
}

// Mirroring on both sides turns the file's axes into the object's while keeping the matrix a
// proper rotation: a node at (2, 1, 0) in the file comes out at (-2, 1, 0). A single mirror would
// leave a reflection in it.
bool ModelRenderer::NodeMatrix(const std::string& node, glm::mat4& out) {
  if (!asset_) return false;
  const int i = asset_->FindNode(node);
  if (i < 0) return false;
  out = kModelMirror * NodeMatrices()[static_cast<std::size_t>(i)] * kModelMirror;
  return true;
}

// Has to test the same conditions as ComputePose, or an animated model would be drawn at rest.
// Nodes that are followed do not count, since they only read the pose.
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
    // For a direct child the node's matrix already is its local transform, so scale can be set as
    // well.
    if (o.parent() == &object()) {
      Decompose(node, t, r, s);
      o.transform().SetLocalPosition(t);
      o.transform().SetLocalRotation(r);
      o.transform().SetLocalScale(s);
    } else {
      // An object elsewhere in the tree is placed in world space and keeps its own scale.
      Decompose(toWorld * node, t, r, s);
      o.transform().SetPosition(t);
      o.transform().SetRotation(r);
    }
  }
}

// An explicit `of` goes first; otherwise the search starts at the parent, so a renderer on this
// same object is not found. Without a model or a matching node, index_ stays -1 and the node is
// never bound.
void ModelNode::OnWake() {
  ModelRenderer* r = of                  ? of.get()
                     : object().parent() ? OnSelfOrAbove<ModelRenderer>(object().parent())
                                         : nullptr;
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
      .Field("castShadows", &ModelRenderer::castShadows)
      .Field("materialColors", &ModelRenderer::materialColors)
      .ShownWhenSet()
      .Op("SetMaterialColor", &ModelRenderer::SetMaterialColorText);
  reg.Class<ModelNode>("ModelNode")
      .Field("node", &ModelNode::node)
      .Required()
      .Field("follow", &ModelNode::follow)
      .Field("of", &ModelNode::of)
      .ShownWhenSet();
}

}  // namespace eng
