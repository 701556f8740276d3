#include "player/window/SceneRenderer.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/World.h"
#include "engine/kits/ArcadeVehicle.h"
#include "engine/kits/WalkingController.h"
#include "engine/media/Media.h"

namespace window {

namespace {

// GLSL ES 3.00 with a desktop 3.30 header swapped in: the same text runs on both.
const char* kVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
uniform mat4 uViewProj;
uniform mat4 uModel;
uniform mat4 uLightViewProj;
out vec3 vNormal;
out vec4 vLight;
void main() {
  vec4 world = uModel * vec4(aPos, 1.0);
  vNormal = mat3(uModel) * aNormal;
  vLight = uLightViewProj * world;
  gl_Position = uViewProj * world;
}
)";

const char* kFragment = R"(
precision mediump float;
in vec3 vNormal;
in vec4 vLight;
uniform vec4 uColor;
uniform vec3 uLightDir;
uniform int uShadows;
uniform sampler2D uShadowMap;
out vec4 fragColor;
void main() {
  vec3 n = normalize(vNormal);
  float diffuse = max(dot(n, -uLightDir), 0.0);
  float lit = 1.0;
  if (uShadows == 1 && diffuse > 0.0) {
    vec3 p = vLight.xyz / vLight.w * 0.5 + 0.5;
    float bias = 0.002 + 0.006 * (1.0 - diffuse);  // more where the light grazes the surface
    if (p.x > 0.0 && p.x < 1.0 && p.y > 0.0 && p.y < 1.0 && p.z < 1.0)
      lit = p.z - bias > texture(uShadowMap, p.xy).r ? 0.35 : 1.0;
  }
  fragColor = vec4(uColor.rgb * (0.5 + 0.5 * diffuse * lit), uColor.a);
}
)";

const char* kShadowVertex = R"(
layout(location = 0) in vec3 aPos;
uniform mat4 uViewProj;
uniform mat4 uModel;
void main() { gl_Position = uViewProj * uModel * vec4(aPos, 1.0); }
)";

const char* kShadowFragment = R"(
precision mediump float;
out vec4 fragColor;
void main() { fragColor = vec4(1.0); }
)";

constexpr int kShadowSize = 1024;
const glm::vec3 kLightDir = glm::normalize(glm::vec3(-0.4f, -1.0f, 0.5f));

enum MeshIndex { kCube, kSphere, kCapsule, kCylinder, kPlane, kQuad, kMeshCount };

struct Builder {
  std::vector<float> v;
  std::vector<unsigned> i;
  unsigned Vertex(glm::vec3 p, glm::vec3 n) {
    v.insert(v.end(), {p.x, p.y, p.z, n.x, n.y, n.z});
    return static_cast<unsigned>(v.size() / 6 - 1);
  }
  void Face(glm::vec3 c, glm::vec3 a, glm::vec3 b) {  // a quad centred at c spanning ±a, ±b
    const glm::vec3 n = glm::normalize(glm::cross(a, b));
    unsigned s = Vertex(c - a - b, n);
    Vertex(c + a - b, n);
    Vertex(c + a + b, n);
    Vertex(c - a + b, n);
    i.insert(i.end(), {s, s + 1, s + 2, s, s + 2, s + 3});
  }
  // A surface of revolution around y from a profile of (radius, height) points, normals given.
  void Lathe(const std::vector<glm::vec4>& profile, int segments) {
    const unsigned base = static_cast<unsigned>(v.size() / 6);
    for (const glm::vec4& p : profile)
      for (int s = 0; s <= segments; ++s) {
        const float a = 6.2831853f * static_cast<float>(s) / static_cast<float>(segments);
        const float c = std::cos(a), sn = std::sin(a);
        // p.z holds the normal's radial part, p.w its vertical part.
        Vertex({p.x * c, p.y, p.x * sn}, glm::normalize(glm::vec3(p.z * c, p.w, p.z * sn)));
      }
    const unsigned row = static_cast<unsigned>(segments + 1);
    for (unsigned r = 0; r + 1 < profile.size(); ++r)
      for (unsigned s = 0; s < static_cast<unsigned>(segments); ++s) {
        unsigned a = base + r * row + s, b = a + row;
        i.insert(i.end(), {a, b, a + 1, a + 1, b, b + 1});
      }
  }
};

void Hemisphere(std::vector<glm::vec4>& profile, float radius, float centre, bool top, int rings) {
  for (int r = 0; r <= rings; ++r) {
    float t = static_cast<float>(r) / static_cast<float>(rings);
    float a = top ? t * 1.5707963f : (1.0f - t) * 1.5707963f;
    float y = std::sin(a) * (top ? 1.0f : -1.0f), rad = std::cos(a);
    profile.push_back({rad * radius, centre + y * radius, rad, y});
  }
}

unsigned Compile(const GlApi& gl, const char* vs, const char* fs, std::string* error) {
  auto stage = [&](GLenum kind, const char* body) -> unsigned {
    std::string text = "#version 330 core\n";
    text += body;
    const char* src = text.c_str();
    unsigned s = gl.CreateShader(kind);
    gl.ShaderSource(s, 1, &src, nullptr);
    gl.CompileShader(s);
    int ok = 0;
    gl.GetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
      char log[1024] = {};
      gl.GetShaderInfoLog(s, sizeof log, nullptr, log);
      if (error) *error = std::string("shader: ") + log;
      gl.DeleteShader(s);
      return 0;
    }
    return s;
  };
  unsigned v = stage(GL_VERTEX_SHADER, vs);
  unsigned f = v ? stage(GL_FRAGMENT_SHADER, fs) : 0;
  if (!f) return 0;
  unsigned p = gl.CreateProgram();
  gl.AttachShader(p, v);
  gl.AttachShader(p, f);
  gl.LinkProgram(p);
  gl.DeleteShader(v);
  gl.DeleteShader(f);
  int ok = 0;
  gl.GetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    gl.GetProgramInfoLog(p, sizeof log, nullptr, log);
    if (error) *error = std::string("program: ") + log;
    gl.DeleteProgram(p);
    return 0;
  }
  return p;
}

glm::mat4 Unscaled(const eng::Transform& t) {
  return glm::translate(glm::mat4(1.0f), t.position()) * glm::mat4_cast(t.rotation());
}

}  // namespace

bool SceneRenderer::Init(const GlApi& gl, std::string* error) {
  gl_ = &gl;
  program_ = Compile(gl, kVertex, kFragment, error);
  shadowProgram_ = program_ ? Compile(gl, kShadowVertex, kShadowFragment, error) : 0;
  if (!shadowProgram_) return false;

  // The primitives at the sizes scene authors expect: a unit cube, a sphere of diameter 1, a
  // capsule and a cylinder 2 high and 1 across, a 10 x 10 plane and a unit quad facing -z.
  meshes_.resize(kMeshCount);
  Builder cube;
  const glm::vec3 x(0.5f, 0, 0), y(0, 0.5f, 0), z(0, 0, 0.5f);
  cube.Face(x, -z, y);
  cube.Face(-x, z, y);
  cube.Face(y, z, x);
  cube.Face(-y, x, z);
  cube.Face(z, x, y);
  cube.Face(-z, -x, y);
  Upload(meshes_[kCube], cube.v, cube.i);

  std::vector<glm::vec4> profile;
  Hemisphere(profile, 0.5f, 0.0f, false, 8);
  Hemisphere(profile, 0.5f, 0.0f, true, 8);
  Builder sphere;
  sphere.Lathe(profile, 20);
  Upload(meshes_[kSphere], sphere.v, sphere.i);

  profile.clear();
  Hemisphere(profile, 0.5f, -0.5f, false, 6);
  Hemisphere(profile, 0.5f, 0.5f, true, 6);
  Builder capsule;
  capsule.Lathe(profile, 20);
  Upload(meshes_[kCapsule], capsule.v, capsule.i);

  Builder cylinder;
  cylinder.Lathe({{0.5f, -1.0f, 1, 0}, {0.5f, 1.0f, 1, 0}}, 20);
  cylinder.Lathe({{0.0f, 1.0f, 0, 1}, {0.5f, 1.0f, 0, 1}}, 20);
  cylinder.Lathe({{0.5f, -1.0f, 0, -1}, {0.0f, -1.0f, 0, -1}}, 20);
  Upload(meshes_[kCylinder], cylinder.v, cylinder.i);

  Builder plane;
  plane.Face({0, 0, 0}, {0, 0, 5}, {5, 0, 0});
  Upload(meshes_[kPlane], plane.v, plane.i);

  Builder quad;
  quad.Face({0, 0, 0}, {0, 0.5f, 0}, {0.5f, 0, 0});
  Upload(meshes_[kQuad], quad.v, quad.i);
  return true;
}

SceneRenderer::~SceneRenderer() {
  if (!gl_) return;
  for (Mesh& m : meshes_) {
    gl_->DeleteVertexArrays(1, &m.vao);
    gl_->DeleteBuffers(1, &m.vbo);
    gl_->DeleteBuffers(1, &m.ibo);
  }
  if (program_) gl_->DeleteProgram(program_);
  if (shadowProgram_) gl_->DeleteProgram(shadowProgram_);
  if (shadowFbo_) gl_->DeleteFramebuffers(1, &shadowFbo_);
  if (shadowTex_) glDeleteTextures(1, &shadowTex_);
  if (lowFbo_) gl_->DeleteFramebuffers(1, &lowFbo_);
  if (lowColor_) gl_->DeleteRenderbuffers(1, &lowColor_);
  if (lowDepth_) gl_->DeleteRenderbuffers(1, &lowDepth_);
}

void SceneRenderer::Upload(Mesh& mesh, const std::vector<float>& vertices,
                           const std::vector<unsigned>& indices) {
  const GlApi& gl = *gl_;
  gl.GenVertexArrays(1, &mesh.vao);
  gl.BindVertexArray(mesh.vao);
  gl.GenBuffers(1, &mesh.vbo);
  gl.BindBuffer(GL_ARRAY_BUFFER, mesh.vbo);
  gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)),
                vertices.data(), GL_STATIC_DRAW);
  gl.GenBuffers(1, &mesh.ibo);
  gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.ibo);
  gl.BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(unsigned)),
                indices.data(), GL_STATIC_DRAW);
  gl.VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
  gl.EnableVertexAttribArray(0);
  gl.VertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float),
                         reinterpret_cast<void*>(3 * sizeof(float)));
  gl.EnableVertexAttribArray(1);
  gl.BindVertexArray(0);
  mesh.count = static_cast<int>(indices.size());
}

void SceneRenderer::Collect(eng::World& world, const glm::vec3& eye) {
  items_.clear();
  world.ForEachActive([&](eng::SceneObject& o) {
    for (eng::MeshRenderer* r : o.GetComponents<eng::MeshRenderer>()) {
      if (!r->enabled()) continue;
      const glm::mat4 model = o.transform().localToWorld();
      items_.push_back({model, r->drawColor(), static_cast<int>(r->shape)});
    }
    for (eng::SpriteRenderer* s : o.GetComponents<eng::SpriteRenderer>()) {
      if (!s->enabled()) continue;
      // Sprites face the camera, keeping their own scale.
      const glm::vec3 p = o.transform().position();
      const glm::vec3 scale = o.transform().lossyScale();
      glm::mat4 face = glm::inverse(glm::lookAt(p, eye, glm::vec3(0, 1, 0)));
      items_.push_back({glm::scale(face, glm::vec3(s->flipX ? -scale.x : scale.x, scale.y, 1.0f)),
                        s->color, kQuad});
    }
  });
}

void SceneRenderer::DrawItems(unsigned program, const glm::mat4& viewProj, bool colors) {
  const GlApi& gl = *gl_;
  gl.UseProgram(program);
  gl.UniformMatrix4fv(gl.GetUniformLocation(program, "uViewProj"), 1, GL_FALSE,
                      glm::value_ptr(viewProj));
  const int modelAt = gl.GetUniformLocation(program, "uModel");
  const int colorAt = colors ? gl.GetUniformLocation(program, "uColor") : -1;
  for (const Item& item : items_) {
    gl.UniformMatrix4fv(modelAt, 1, GL_FALSE, glm::value_ptr(item.model));
    if (colors) gl.Uniform4fv(colorAt, 1, glm::value_ptr(item.color));
    const Mesh& m = meshes_[static_cast<std::size_t>(item.mesh)];
    gl.BindVertexArray(m.vao);
    glDrawElements(GL_TRIANGLES, m.count, GL_UNSIGNED_INT, nullptr);
  }
  gl.BindVertexArray(0);
}

void SceneRenderer::EnsureShadowMap() {
  if (shadowFbo_) return;
  const GlApi& gl = *gl_;
  glGenTextures(1, &shadowTex_);
  glBindTexture(GL_TEXTURE_2D, shadowTex_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, kShadowSize, kShadowSize, 0,
               GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  gl.GenFramebuffers(1, &shadowFbo_);
  gl.BindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
  gl.FramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTex_, 0);
  gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
}

void SceneRenderer::EnsureLowRes(int width, int height) {
  if (lowFbo_ && lowWidth_ == width && lowHeight_ == height) return;
  const GlApi& gl = *gl_;
  if (!lowFbo_) {
    gl.GenFramebuffers(1, &lowFbo_);
    gl.GenRenderbuffers(1, &lowColor_);
    gl.GenRenderbuffers(1, &lowDepth_);
  }
  gl.BindRenderbuffer(GL_RENDERBUFFER, lowColor_);
  gl.RenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
  gl.BindRenderbuffer(GL_RENDERBUFFER, lowDepth_);
  gl.RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
  gl.BindFramebuffer(GL_FRAMEBUFFER, lowFbo_);
  gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, lowColor_);
  gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, lowDepth_);
  gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
  lowWidth_ = width;
  lowHeight_ = height;
}

void SceneRenderer::Draw(eng::World& world, int width, int height, int quality,
                         const ViewAdjust& view) {
  const GlApi& gl = *gl_;
  eng::Camera* camera = eng::ActiveCamera(world);
  hadCamera_ = camera != nullptr;
  glViewport(0, 0, width, height);
  if (!camera) {
    viewProjection_ = glm::mat4(1.0f);
    glClearColor(0.08f, 0.09f, 0.12f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    return;
  }

  // The camera's own pose; while the player controls something (walking, riding, driving,
  // flying), a camera that follows it from behind and above.
  const eng::Transform& ct = camera->object().transform();
  glm::mat4 pose = Unscaled(ct);
  glm::vec3 pivot = ct.position() + ct.forward() * 6.0f;
  eng::SceneObject* controlled = nullptr;
  world.ForEachActive([&](eng::SceneObject& o) {
    if (controlled) return;
    auto* walk = o.GetComponent<eng::WalkingController>();
    auto* ride = o.GetComponent<eng::ArcadeVehicle>();
    if ((walk && walk->enabled()) || (ride && ride->enabled())) controlled = &o;
  });
  if (controlled) {
    const eng::Transform& t = controlled->transform();
    const glm::vec3 ahead = glm::normalize(glm::vec3(t.forward().x, 0.0f, t.forward().z) +
                                           glm::vec3(0.0f, 1e-4f, 0.0f));
    pivot = t.position() + glm::vec3(0.0f, 1.2f, 0.0f);
    const glm::vec3 eye = pivot - ahead * 6.0f + glm::vec3(0.0f, 1.8f, 0.0f);
    const glm::vec3 look = glm::normalize(pivot - eye);
    const glm::vec3 right = glm::normalize(glm::cross(glm::vec3(0, 1, 0), look));
    pose = glm::mat4(glm::vec4(right, 0), glm::vec4(glm::cross(look, right), 0), glm::vec4(look, 0),
                     glm::vec4(eye, 1));
  }
  if (view.yaw != 0.0f || view.pitch != 0.0f || view.zoom != 0.0f) {
    const glm::vec3 right(pose[0]);
    glm::mat4 turn = glm::translate(glm::mat4(1.0f), pivot) *
                     glm::rotate(glm::mat4(1.0f), glm::radians(view.yaw), glm::vec3(0, 1, 0)) *
                     glm::rotate(glm::mat4(1.0f), glm::radians(view.pitch), right) *
                     glm::translate(glm::mat4(1.0f), -pivot);
    pose = turn * pose * glm::translate(glm::mat4(1.0f), glm::vec3(0, 0, -view.zoom));
  }
  const glm::vec3 eye(pose[3]);
  // The runtime looks down +z with +x to the right; GL's view space looks down -z.
  const glm::mat4 viewM = glm::scale(glm::mat4(1.0f), glm::vec3(1, 1, -1)) * glm::inverse(pose);
  const float aspect = height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1.0f;
  const glm::mat4 proj = glm::perspective(glm::radians(camera->fieldOfView), aspect, 0.3f, 1000.0f);
  viewProjection_ = proj * viewM;

  Collect(world, eye);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glDisable(GL_CULL_FACE);

  // Shadows: depth from the light over a box around the look point.
  glm::mat4 lightViewProj(1.0f);
  const bool shadows = quality >= 3;
  if (shadows) {
    EnsureShadowMap();
    const glm::vec3 focus = eye + glm::vec3(pose * glm::vec4(0, 0, 1, 0)) * 15.0f;
    lightViewProj = glm::ortho(-30.0f, 30.0f, -30.0f, 30.0f, 1.0f, 120.0f) *
                    glm::lookAt(focus - kLightDir * 60.0f, focus, glm::vec3(0, 0, 1));
    gl.BindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glViewport(0, 0, kShadowSize, kShadowSize);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(2.0f, 4.0f);
    DrawItems(shadowProgram_, lightViewProj, false);
    glDisable(GL_POLYGON_OFFSET_FILL);
    gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
  }

  const bool low = quality <= 1;
  int w = width, h = height;
  if (low) {
    w = std::max(1, width / 2);
    h = std::max(1, height / 2);
    EnsureLowRes(w, h);
    gl.BindFramebuffer(GL_FRAMEBUFFER, lowFbo_);
  }
  glViewport(0, 0, w, h);
  const glm::vec4 bg = camera->background;
  glClearColor(bg.x, bg.y, bg.z, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  gl.UseProgram(program_);
  gl.Uniform3fv(gl.GetUniformLocation(program_, "uLightDir"), 1, glm::value_ptr(kLightDir));
  gl.UniformMatrix4fv(gl.GetUniformLocation(program_, "uLightViewProj"), 1, GL_FALSE,
                      glm::value_ptr(lightViewProj));
  gl.Uniform1i(gl.GetUniformLocation(program_, "uShadows"), shadows ? 1 : 0);
  gl.Uniform1i(gl.GetUniformLocation(program_, "uShadowMap"), 0);
  gl.ActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, shadows ? shadowTex_ : 0);
  DrawItems(program_, viewProjection_, true);
  glBindTexture(GL_TEXTURE_2D, 0);
  if (low) {
    gl.BindFramebuffer(GL_READ_FRAMEBUFFER, lowFbo_);
    gl.BindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    gl.BlitFramebuffer(0, 0, w, h, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
  }
  glViewport(0, 0, width, height);
  glDisable(GL_DEPTH_TEST);
}

}  // namespace window
