// Draws the 3D world from the camera that draws (the enabled camera of greatest depth): every
// mesh renderer's primitive in its colour under one directional light, sprites as quads facing
// the camera. Quality 3 adds shadows; quality 1 draws at half resolution and scales up.
#pragma once

#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "player/window/Gl.h"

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
  // The last frame's world-to-clip matrix (identity when no camera drew).
  const glm::mat4& viewProjection() const { return viewProjection_; }
  bool hadCamera() const { return hadCamera_; }

 private:
  struct Mesh {
    unsigned vao = 0, vbo = 0, ibo = 0;
    int count = 0;
  };
  struct Item {
    glm::mat4 model;
    glm::vec4 color;
    int mesh;
  };

  void Upload(Mesh& mesh, const std::vector<float>& vertices, const std::vector<unsigned>& indices);
  void Collect(eng::World& world, const glm::vec3& eye);
  void DrawItems(unsigned program, const glm::mat4& viewProj, bool colors);
  void EnsureShadowMap();
  void EnsureLowRes(int width, int height);

  const GlApi* gl_ = nullptr;
  unsigned program_ = 0, shadowProgram_ = 0;
  std::vector<Mesh> meshes_;
  std::vector<Item> items_;
  glm::mat4 viewProjection_{1.0f};
  bool hadCamera_ = false;
  unsigned shadowFbo_ = 0, shadowTex_ = 0;
  unsigned lowFbo_ = 0, lowColor_ = 0, lowDepth_ = 0;
  int lowWidth_ = 0, lowHeight_ = 0;
};

}  // namespace window
