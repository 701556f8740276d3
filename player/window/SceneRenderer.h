// Draws the 3D world from the camera that draws (the enabled camera of greatest depth): every
// mesh renderer's primitive in its colour under one directional light, sprites as textured quads
// facing the camera (pictures made from their names, see SpriteArt). Quality 3 adds shadows;
// quality 1 draws at half resolution and scales up.
//
// The software renderer the player meets most (no GPU) pays for every pixel shaded, so opaque
// primitives go nearest first (the depth test then rejects what lies behind before shading),
// lighting is worked out per vertex, and the shadow lookup is compiled in only at quality 3.
// Models (ModelRenderer) are drawn by the ModelDrawer in the same passes.
#pragma once

#include <glm/glm.hpp>
#include <string>
#include <unordered_map>
#include <vector>

#include "player/window/Cutaway.h"
#include "player/window/Gl.h"
#include "player/window/ModelDrawer.h"
#include "player/window/StillCasters.h"

namespace eng {
class World;
}

namespace window {

// The player's own view adjustment (mouse drag to look, wheel to zoom); it never reaches the game.
struct ViewAdjust {
  float yaw = 0.0f;    // degrees around the world's up axis, about the camera's look point
  float pitch = 0.0f;  // degrees
  float zoom = 0.0f;   // metres pulled back along the view
};

class SceneRenderer {
 public:
  // Needs a current context with `gl` loaded. False (with `error` set) when shaders do not build.
  bool Init(const GlApi& gl, std::string* error);
  ~SceneRenderer();

  // Draws into the bound framebuffer of `width` x `height` pixels.
  void Draw(eng::World& world, int width, int height, int quality, const ViewAdjust& view);
  // The share of the target's width and height the world is drawn at (then scaled up).
  void SetResolution(float share) { resolution_ = share; }
  // The last frame's world-to-clip matrix (identity when no camera drew).
  const glm::mat4& viewProjection() const { return viewProjection_; }
  bool hadCamera() const { return hadCamera_; }
  // What the last frame drew: primitives and sprites, and sprite pictures made so far.
  int drawnItems() const { return static_cast<int>(items_.size() + sprites_.size()); }
  int spritesDrawn() const { return static_cast<int>(sprites_.size()); }
  int spriteTextures() const { return static_cast<int>(textures_.size()); }
  // The last frame's model draw calls and the instances they drew.
  int modelDrawCalls() const { return models_.drawCalls(); }
  int modelInstances() const { return models_.instances(); }

 private:
  struct Mesh {
    unsigned vao = 0, vbo = 0, ibo = 0;
    int count = 0;
    float radius = 0.0f;   // of the unit mesh's bounding sphere
    glm::vec3 half{0.0f};  // of its bounding box, centred on the origin
    bool closed = false;   // back faces never show, so they are culled
  };
  struct Item {
    glm::mat4 model;
    glm::vec4 color;
    glm::vec3 centre;  // world bounding sphere
    float radius;
    float key;  // draw order: nearest first for primitives, farthest first for sprites
    int mesh;
    unsigned texture;
    bool mirrored;      // a negative scale turns the faces' winding round
    bool kept = false;  // its shadow is in the kept map (see StillCasters)
  };
  using Program = DrawProgram;
  // Which items a list draw takes: all, or those of the kept shadow map or not.
  enum class Casters { All, Kept, Moving };

  void Upload(Mesh& mesh, const std::vector<float>& vertices, const std::vector<unsigned>& indices);
  void Collect(eng::World& world, const glm::vec3& eye, const glm::mat4& pose,
               const glm::mat4* lightViewProj);
  void DrawList(const Program& program, const std::vector<Item>& list, const glm::mat4& viewProj,
                bool colors, const glm::mat4* cull, bool backFaces, Casters casters = Casters::All);
  unsigned SpriteTexture(const std::string& name);
  void EnsureShadowMap();
  // The frame's shadow map: the kept casters' depth (drawn again when StillCasters says so),
  // copied, then what moves drawn over it.
  void DrawShadows(const glm::mat4& lightViewProj, bool redrawKept);
  void EnsureLowRes(int width, int height);

  const GlApi* gl_ = nullptr;
  ModelDrawer models_;
  Cutaway cutaway_;  // aimed at what the player controls, each frame
  StillCasters still_;
  Program lit_, litShadowed_, shadow_, sprite_;
  std::vector<Mesh> meshes_;
  std::vector<Item> items_, sprites_;
  std::unordered_map<std::string, unsigned> textures_;  // sprite name -> its picture, made once
  glm::mat4 viewProjection_{1.0f};
  bool hadCamera_ = false;
  float resolution_ = 1.0f;
  unsigned shadowFbo_ = 0, shadowTex_ = 0;
  unsigned keptFbo_ = 0, keptTex_ = 0;  // the kept casters' depth
  unsigned lowFbo_ = 0, lowColor_ = 0, lowDepth_ = 0;
  int lowWidth_ = 0, lowHeight_ = 0;
};

}  // namespace window
