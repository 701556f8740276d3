// Draws the scene's models (ModelRenderer): each primitive with its material's colour and
// texture (sRGB, mipmapped), lit in linear light by a sky and ground ambient plus the sun, skinned
// on the GPU from the pose of the frame, and into the shadow map at quality 3. Props that stand
// still (no animator, no clip playing, no node led by the scene) are drawn in batches, one
// instanced call per primitive of a model. Models outside the view are skipped unless they cast a
// shadow into the light's box.
//
// glTF's axes differ from the runtime's in one: the model's own left is glTF +X and the runtime's
// -x, so model space is mirrored in x on the way in (see ModelRenderer).
#pragma once

#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "player/window/Gl.h"

namespace eng {
class World;
struct Model;
}  // namespace eng

namespace window {

class StillCasters;

class ModelDrawer {
 public:
  bool Init(const GlApi& gl, std::string* error);
  ~ModelDrawer();

  // Gathers this frame's draws: what the camera of `viewProj` can see, and what casts shadows
  // into the light's box of `lightViewProj` (null: no shadows this frame). Still props' shadows
  // go to the kept map when `still` keeps them.
  void Collect(eng::World& world, const glm::mat4& viewProj, const glm::mat4* lightViewProj,
               StillCasters* still);
  // Into the bound framebuffer; `lightViewProj` null without shadows, else the shadow map's
  // depth texture is read from texture unit 1.
  void Draw(const glm::mat4& viewProj, const glm::vec3& lightDir, const glm::mat4* lightViewProj,
            unsigned shadowTexture);
  // The casters of the kept shadow map (`kept`), or those drawn over it each frame.
  void DrawDepth(const glm::mat4& lightViewProj, bool kept);

  int drawCalls() const { return drawCalls_; }
  int instances() const { return instances_; }

 private:
  // Levels of detail: 0 the model as made, then simpler ones for what shows small (where the
  // build has the mesh simplifier; otherwise every level is the full mesh).
  static constexpr int kLevels = 3;
  struct Primitive {
    unsigned vao = 0, vbo = 0, ibo = 0;
    int first[kLevels] = {}, count[kLevels] = {};  // each level's indexes in `ibo`
    int material = -1;
    bool skinned = false;
    glm::vec3 centre{0.0f};
    float radius = 0.0f;
  };
  struct Gpu {
    std::shared_ptr<const eng::Model> model;
    std::vector<std::vector<int>> meshPrimitives;  // per mesh, into `primitives`
    std::vector<Primitive> primitives;
    std::vector<unsigned> textures;  // per image
    std::vector<glm::mat4> rest;     // node matrices at rest
    std::vector<int> restPalette;    // per node: its skin's palette at rest in restRows, or -1
    std::vector<glm::vec4> restRows;
  };
  struct Call {
    const Gpu* gpu;
    int primitive;
    int first, count;  // instances in the frame's instance data
    int palette = -1;  // offset of its joint rows, -1 unskinned
    int joints = 0;
    bool mirrored;
    bool shadow;               // drawn into the shadow map
    bool visible;              // drawn into the view
    bool kept = false;         // its shadow is in the kept map, not drawn each frame
    bool restPalette = false;  // the rows are the model's rest palette (gpu->restRows)
    int level = 0;             // of detail
    glm::vec3 centre{0.0f};    // world bounding sphere of a single instance (shadow culling)
    float radius = -1.0f;      // negative: not culled
  };
  using Program = DrawProgram;

  // Untextured calls and textured ones go through their own programs; depth takes the casters
  // drawn each frame, kept depth those of the kept shadow map.
  enum class Pass { Plain, Textured, Depth, KeptDepth };

  Gpu* Load(eng::World& world, const std::string& path);
  unsigned TextureOf(const Call& c) const;  // its base colour texture, 0 for none
  void Run(const Program& p, const glm::mat4& viewProj, Pass pass);

  const GlApi* gl_ = nullptr;
  Program lit_, litShadowed_, textured_, texturedShadowed_, depth_;
  std::unordered_map<std::string, std::unique_ptr<Gpu>> models_;  // empty for unreadable ones
  std::vector<Call> calls_;
  std::vector<float> instanceData_;  // per instance: model matrix (16), colour (4)
  std::vector<glm::vec4> paletteRows_;
  unsigned instanceBuffer_ = 0;
  int drawCalls_ = 0, instances_ = 0;
};

}  // namespace window
