// glTF's axes differ from the runtime's in one: a model's front faces +z in both, but its own left
// is glTF's +x and the runtime's -x. Model space is mirrored in x on the way in (kModelMirror),
// for drawing and for bound nodes alike.
//
// A model in the scene: the renderer draws a model asset at its object, posed by the nearest
// animator (its own object's or an ancestor's) or by a legacy clip playing there; a ModelNode on a
// child object binds one of the model's named nodes to that object, so scene logic reaches a door,
// a wheel or a hand bone by its object path like any other object.
#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Codec.h"
#include "engine/core/Component.h"
#include "engine/core/FieldSchema.h"
#include "engine/core/Handle.h"
#include "engine/media/Model.h"
#include "engine/media/Pose.h"

namespace eng {

class Registry;
class ModelNode;

inline const glm::mat4 kModelMirror{{-1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};

// A model's path as a scene writes it; refused at load unless ModelLibrary::CheckPath accepts it.
struct ModelPath {
  std::string value;
};
template <>
struct Codec<ModelPath> {
  static void Parse(const Node& n, ModelPath& v, CodecContext& ctx);
  static std::string Format(const ModelPath& v) { return Codec<std::string>::Format(v.value); }
  static std::string Schema() { return R"({"type": "string", "pattern": "^assets/.+[.]glb$"})"; }
};

// A colour for one of the model's materials by name, multiplying that material's base colour.
struct MaterialColor {
  std::string material;
  glm::vec4 color{1.0f};
};
// Written as a mapping from material name to colour: `{Cloth: [0.2, 0.3, 0.8, 1]}`.
template <>
struct Codec<std::vector<MaterialColor>> {
  static void Parse(const Node& n, std::vector<MaterialColor>& v, CodecContext& ctx);
  static std::string Format(const std::vector<MaterialColor>& v);
  static std::string Schema() {
    return R"({"type": ["object", "null"], "additionalProperties": )" + schema::Of<glm::vec4>() +
           "}";
  }
};

class ModelRenderer : public Component {
 public:
  ModelPath model;                          // "assets/....glb"
  glm::vec4 color{1.0f, 1.0f, 1.0f, 1.0f};  // multiplies the materials' base colours
  bool castShadows = true;
  std::vector<MaterialColor> materialColors;  // by material name, on top of `color`

  // Sets (or adds) the colour of the model's material of that name; a name the model lacks is
  // said and kept, as the scene field is.
  void SetMaterialColor(const std::string& material, const glm::vec4& color);
  // The operation scripts and bindings call: "<material> <r> <g> <b> [<a>]".
  void SetMaterialColorText(const std::string& text);
  // The colour that multiplies the base colour of the asset's material `index` (renderer's
  // `color` times its entry in `materialColors`).
  glm::vec4 MaterialTint(int index) const;

  // The model read for logic (node tree, clips, bounds); null until woken or when unreadable.
  const Model* asset() const { return asset_.get(); }
  // Model-space matrices of the nodes for the pose of this frame (rest pose without animation),
  // bound nodes that the scene moves included. Worked out at most once per frame.
  const std::vector<glm::mat4>& NodeMatrices();
  // The object-space matrix of a node by name (mirrored in x from the file's, see below); false
  // when the model has no such node.
  bool NodeMatrix(const std::string& node, glm::mat4& out);
  // Nothing poses it: no animator with a controller, no clip of the model playing, no node led
  // by the scene. Such models are drawn in their rest pose, in batches.
  bool IsStill() const;

  void OnWake() override;
  void OnAfterUpdate() override;

  // Used by ModelNode.
  void Bind(ModelNode& node);

 private:
  void ComputePose();
  void CheckMaterial(const std::string& material);

  std::shared_ptr<const Model> asset_;
  std::vector<NodePose> pose_;
  std::vector<glm::mat4> matrices_;
  std::vector<Handle<ModelNode>> bound_;
  long long posedFrame_ = -1;
  bool woken_ = false;
};

// Binds the object it sits on to the node of that name in the model of the nearest ModelRenderer
// above it. With `follow` (the default) the object is moved to the node's animated pose each
// frame, so colliders and carried items on it go along; without, the node is drawn where the
// object is, so scene logic turns a wheel or opens a door by moving the object.
class ModelNode : public Component {
 public:
  std::string node;
  bool follow = true;
  // The renderer whose model holds the node when it is not above this object: a tool kept
  // beside a figure's model (its parent shows and hides it) that goes where the hand goes.
  // Empty: the nearest ModelRenderer above.
  Handle<ModelRenderer> of;

  int nodeIndex() const { return index_; }
  ModelRenderer* renderer() const { return renderer_.get(); }

  void OnWake() override;

 private:
  friend class ModelRenderer;
  Handle<ModelRenderer> renderer_;
  int index_ = -1;
};

void RegisterModelClasses(Registry& reg);

}  // namespace eng
