/*
 * Draws one frame of the world from its active camera, in passes whose order matters. Draw settles
 * the view first, then the light's box and the cutaway, because gathering the visible objects
 * depends on them. Shadow casters are split into those that have stayed put, whose depth map is
 * reused between frames, and the rest, which are drawn over a copy of it. Solid meshes follow
 * nearest first, then blended sprites farthest first, and a frame drawn at reduced resolution is
 * stretched to the window last. Init must have succeeded before Draw is called, and GL state is
 * put back between passes because the next one relies on it.
 */
#include "player/window/SceneRenderer.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <utility>

#include "engine/kits/ArcadeVehicle.h"
#include "engine/kits/WalkingController.h"
#include "engine/media/Media.h"
#include "engine/world/World.h"
#include "player/window/ColorSpace.h"
#include "player/window/SpriteArt.h"
#include "player/window/ViewFit.h"

namespace window {

namespace {

// GLSL ES 3.00 with a desktop 3.30 header swapped in: the same text runs on both. The light is
// worked out per vertex: the primitives' faces are flat or finely divided, so it looks the same
// as per pixel and leaves the pixels nearly nothing to do.
const char* kVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
uniform mat4 uViewProj;
uniform mat4 uModel;
uniform vec4 uColor;  // linear
uniform vec3 uLightDir;
out vec4 vColor;
#ifdef SHADOWS
uniform mat4 uLightViewProj;
out vec3 vShaded;  // the colour where the light is blocked
out vec3 vLight;  // where in the shadow map (its projection is parallel: exact per vertex)
out float vBias;
#endif
void main() {
  vec4 world = uModel * vec4(aPos, 1.0);
  float diffuse = max(dot(normalize(mat3(uModel) * aNormal), -uLightDir), 0.0);
  // Encoded for the screen here, per vertex: the pixels then only pick (the shadow) and pass on.
  vColor = vec4(ToScreen(uColor.rgb * (kAmbient + kSun * diffuse)), uColor.a);
#ifdef SHADOWS
  vShaded = ToScreen(uColor.rgb * (kAmbient + kSun * kInShadow * diffuse));
  vLight = (uLightViewProj * world).xyz * 0.5 + 0.5;
  vBias = 0.002 + 0.006 * (1.0 - diffuse);  // more where the light grazes the surface
#endif
  gl_Position = uViewProj * world;
}
)";

// A point outside the map's sides or past its far end counts as lit, so ground beyond the light's
// box does not fall dark. The bias is subtracted from the point's own depth, so a surface does not
// shade itself through rounding in the map.
const char* kFragment = R"(
precision mediump float;
in vec4 vColor;
#ifdef SHADOWS
in vec3 vShaded;
in highp vec3 vLight;
in float vBias;
uniform highp sampler2D uShadowMap;
#endif
out vec4 fragColor;
void main() {
#ifdef SHADOWS
  highp vec3 p = vLight;
  bool shaded = p.x > 0.0 && p.x < 1.0 && p.y > 0.0 && p.y < 1.0 && p.z < 1.0 &&
                p.z - vBias > texture(uShadowMap, p.xy).r;
  fragColor = vec4(shaded ? vShaded : vColor.rgb, vColor.a);
#else
  fragColor = vColor;
#endif
}
)";

// Light in linear units: the ambient, what the sun adds on a face turned to it, and the share of
// it left in shadow. Chosen so that a colour shows as written where the sun falls full on it.
const char* kPrimitiveLight = R"(
const float kAmbient = 0.2;
const float kSun = 0.8;
const float kInShadow = 0.25;
)";

// Here uViewProj is the light's matrix, not the camera's: DrawList fills the same uniform in
// either pass. Only positions are read, though the vertex buffers carry normals as well.
const char* kShadowVertex = R"(
layout(location = 0) in vec3 aPos;
uniform mat4 uViewProj;
uniform mat4 uModel;
void main() { gl_Position = uViewProj * uModel * vec4(aPos, 1.0); }
)";

// The shadow framebuffers have a depth attachment and no colour one, so this value is not stored
// anywhere.
const char* kShadowFragment = R"(
precision mediump float;
out vec4 fragColor;
void main() { fragColor = vec4(1.0); }
)";

// Sprites: the unit quad (x and y from -0.5 to 0.5) carries its picture, top row up.
const char* kSpriteVertex = R"(
layout(location = 0) in vec3 aPos;
uniform mat4 uViewProj;
uniform mat4 uModel;
out vec2 vUv;
void main() {
  vUv = vec2(aPos.x + 0.5, 0.5 - aPos.y);
  gl_Position = uViewProj * uModel * vec4(aPos, 1.0);
}
)";

// The result is written with no ToScreen step, so a sprite's tint has to arrive as screen colour.
// That is why Collect converts mesh colours to linear but passes sprite colours through unchanged.
const char* kSpriteFragment = R"(
precision mediump float;
in vec2 vUv;
uniform vec4 uColor;
uniform sampler2D uMap;
out vec4 fragColor;
void main() {
  vec4 c = texture(uMap, vUv) * uColor;
  if (c.a < 0.02) discard;  // keeps clear corners out of the depth buffer
  fragColor = c;
}
)";

// Over a box 60 m across, 1024 texels make each about 6 cm wide, which bounds how fine a shadow's
// edge can be.
constexpr int kShadowSize = 1024;
constexpr float kLightBoxStep = 4.0f;  // metres; the box is 60 m across
constexpr int kSpriteArtSize = 64;
// The cutaway's sight lines end at the player's feet, middle and head.
constexpr float kPlayerHeight = 1.6f;
// The way the light travels, from the sun down into the scene. The shader negates it before
// comparing it with a normal, and the light's camera is placed by stepping back along it.
const glm::vec3 kLightDir = glm::normalize(glm::vec3(-0.4f, -1.0f, 0.5f));

// Collect casts a renderer's shape straight to an index into meshes_, so the order has to match
// the shape values of eng::MeshRenderer. kMeshCount must stay last, as it sizes the array.
enum MeshIndex { kCube, kSphere, kCapsule, kCylinder, kPlane, kQuad, kMeshCount };

// Collects a mesh as interleaved floats, six to a vertex: the position, then the normal. Upload's
// attribute offsets and its radius loop count on that layout. Faces must wind counter-clockwise
// seen from outside, or DrawList culls the wrong side of closed meshes.
struct Builder {
  std::vector<float> v;
  std::vector<unsigned> i;
  unsigned Vertex(glm::vec3 p, glm::vec3 n) {
    v.insert(v.end(), {p.x, p.y, p.z, n.x, n.y, n.z});
    return static_cast<unsigned>(v.size() / 6 - 1);
  }
  // The normal is a × b and the triangles wind counter-clockwise around it, so swapping a and b
  // turns the quad to face the other way. The four corners are not shared with neighbouring quads,
  // which keeps edges sharp.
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
    // Indices start after what the builder already holds, so several surfaces can share one mesh.
    // The cylinder's first call adds 2 rows of 21 points, so its second starts at 42.
    const unsigned base = static_cast<unsigned>(v.size() / 6);
    for (const glm::vec4& p : profile)
      for (int s = 0; s <= segments; ++s) {
        const float a = 6.2831853f * static_cast<float>(s) / static_cast<float>(segments);
        const float c = std::cos(a), sn = std::sin(a);
        // p.z holds the normal's radial part, p.w its vertical part.
        Vertex({p.x * c, p.y, p.x * sn}, glm::normalize(glm::vec3(p.z * c, p.w, p.z * sn)));
      }
    // A row has one point more than it has segments: the last repeats the first at the full turn,
    // so the strip closes without wrapping its indices.
    const unsigned row = static_cast<unsigned>(segments + 1);
    for (unsigned r = 0; r + 1 < profile.size(); ++r)
      for (unsigned s = 0; s < static_cast<unsigned>(segments); ++s) {
        unsigned a = base + r * row + s, b = a + row;
        // This order faces outward only when the profile climbs the outside, from the bottom
        // centre over the side to the top centre. A profile given the other way round turns the
        // surface inside out.
        i.insert(i.end(), {a, b, a + 1, a + 1, b, b + 1});
      }
  }
};

// Appends one half of a ball to a Lathe profile. The bottom half runs from pole to equator and the
// top half from equator to pole, so bottom followed by top climbs without a break, as Lathe's
// winding needs. `rings` must be above zero because it divides.
void Hemisphere(std::vector<glm::vec4>& profile, float radius, float centre, bool top, int rings) {
  for (int r = 0; r <= rings; ++r) {
    float t = static_cast<float>(r) / static_cast<float>(rings);
    float a = top ? t * 1.5707963f : (1.0f - t) * 1.5707963f;
    float y = std::sin(a) * (top ? 1.0f : -1.0f), rad = std::cos(a);
    profile.push_back({rad * radius, centre + y * radius, rad, y});
  }
}

// Scale is left out so that a scaled camera object, or one under a scaled parent, does not stretch
// the picture when the pose is inverted into a view matrix.
glm::mat4 Unscaled(const eng::Transform& t) {
  return glm::translate(glm::mat4(1.0f), t.position()) * glm::mat4_cast(t.rotation());
}

// Whether a sphere reaches into the light's box (x and y within 1, z within -1..1 after `box`):
// outside it casts nothing that shows.
bool InLightBox(const glm::mat4& box, const glm::vec3& centre, float radius) {
  const glm::vec3 c(box * glm::vec4(centre, 1.0f));
  // A sphere's reach along each axis there: its radius times the length of that row.
  const glm::mat3 rows = glm::transpose(glm::mat3(box));
  const glm::vec3 r =
      glm::vec3(glm::length(rows[0]), glm::length(rows[1]), glm::length(rows[2])) * radius;
  // The test errs towards keeping a caster, since it grows the box on each axis separately. With
  // the box 60 m across, a sphere of radius 3 reaches 0.1 along x and passes until its centre is
  // beyond 1.1.
  return !glm::any(glm::greaterThan(glm::abs(c), glm::vec3(1.0f) + r));
}

// The columns' lengths are the scales along the mesh's own axes. Taking the longest keeps a
// bounding sphere large enough under uneven scaling: for (1, 3, 2) the radius grows by 3.
float LargestScale(const glm::mat4& m) {
  return std::max(
      {glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[1])), glm::length(glm::vec3(m[2]))});
}

}  // namespace

bool SceneRenderer::Init(const GlApi& gl, std::string* error) {
  gl_ = &gl;
  // The defines go ahead of the shared text, so one pair of sources yields two programs. The one
  // without SHADOWS never samples a shadow map and serves the qualities that draw none.
  const auto head = [](const char* defines) {
    return std::string(defines) + kGlslToScreen + kPrimitiveLight;
  };
  if (!lit_.Build(gl, kVertex, kFragment, head(""), error) ||
      !litShadowed_.Build(gl, kVertex, kFragment, head("#define SHADOWS\n"), error) ||
      !shadow_.Build(gl, kShadowVertex, kShadowFragment, head(""), error) ||
      !sprite_.Build(gl, kSpriteVertex, kSpriteFragment, head(""), error) ||
      !models_.Init(gl, error))
    return false;

  // The primitives at the sizes scene authors expect: a unit cube, a sphere of diameter 1, a
  // capsule and a cylinder 2 high and 1 across, a 10 x 10 plane and a unit quad facing -z.
  meshes_.resize(kMeshCount);
  // In each call the cross product of the last two arguments points along the first, which is the
  // side's centre, so all six sides face outward.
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
  // The equator ring appears twice, once from each half, and the band between the two copies has
  // no area.
  Hemisphere(profile, 0.5f, 0.0f, false, 8);
  Hemisphere(profile, 0.5f, 0.0f, true, 8);
  Builder sphere;
  sphere.Lathe(profile, 20);
  Upload(meshes_[kSphere], sphere.v, sphere.i);

  profile.clear();
  // The halves sit a unit apart, so the band joining their equators, from -0.5 to 0.5, becomes the
  // straight side. The poles land at -1 and 1.
  Hemisphere(profile, 0.5f, -0.5f, false, 6);
  Hemisphere(profile, 0.5f, 0.5f, true, 6);
  Builder capsule;
  capsule.Lathe(profile, 20);
  Upload(meshes_[kCapsule], capsule.v, capsule.i);

  Builder cylinder;
  // Side, top and bottom are separate surfaces so that each rim has its own normals. Sharing the
  // rim's points would shade the edge as if it were rounded. The lids follow the profile order
  // too: the top runs inward, the bottom outward.
  cylinder.Lathe({{0.5f, -1.0f, 1, 0}, {0.5f, 1.0f, 1, 0}}, 20);
  cylinder.Lathe({{0.5f, 1.0f, 0, 1}, {0.0f, 1.0f, 0, 1}}, 20);
  cylinder.Lathe({{0.0f, -1.0f, 0, -1}, {0.5f, -1.0f, 0, -1}}, 20);
  Upload(meshes_[kCylinder], cylinder.v, cylinder.i);

  Builder plane;
  plane.Face({0, 0, 0}, {0, 0, 5}, {5, 0, 0});
  Upload(meshes_[kPlane], plane.v, plane.i);

  Builder quad;
  quad.Face({0, 0, 0}, {0, 0.5f, 0}, {0.5f, 0, 0});
  Upload(meshes_[kQuad], quad.v, quad.i);
  // The plane and the quad stay open, and DrawList turns culling off for them; culled, they would
  // vanish when seen from behind.
  for (int closed : {kCube, kSphere, kCapsule, kCylinder}) meshes_[closed].closed = true;
  return true;
}

// The deletions are GL calls, so the context must outlive the renderer. A null gl_ means Init
// never ran and there is nothing to release. After a failed shader build the mesh list is still
// empty, because Init sizes it later.
SceneRenderer::~SceneRenderer() {
  if (!gl_) return;
  for (Mesh& m : meshes_) {
    gl_->DeleteVertexArrays(1, &m.vao);
    gl_->DeleteBuffers(1, &m.vbo);
    gl_->DeleteBuffers(1, &m.ibo);
  }
  for (const Program* p : {&lit_, &litShadowed_, &shadow_, &sprite_})
    if (p->id) gl_->DeleteProgram(p->id);
  for (const auto& [name, texture] : textures_) glDeleteTextures(1, &texture);
  if (shadowFbo_) gl_->DeleteFramebuffers(1, &shadowFbo_);
  if (shadowTex_) glDeleteTextures(1, &shadowTex_);
  if (keptFbo_) gl_->DeleteFramebuffers(1, &keptFbo_);
  if (keptTex_) glDeleteTextures(1, &keptTex_);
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
  // The vertex array records this binding, which lets DrawList draw after binding only the array.
  // Unbinding the index buffer before the array is released would wipe that record.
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
  // The radius is measured from the mesh's origin, not from the middle of its points, because the
  // light box test centres the sphere on the object's position. The unit cube gives about 0.87,
  // half its diagonal.
  for (std::size_t k = 0; k + 5 < vertices.size(); k += 6)
    mesh.radius = std::max(mesh.radius,
                           glm::length(glm::vec3(vertices[k], vertices[k + 1], vertices[k + 2])));
}

// A picture is made and uploaded the first time its name turns up, which happens inside Collect,
// and then stays until the renderer is destroyed. Each new name therefore costs one upload and a
// lasting texture.
unsigned SceneRenderer::SpriteTexture(const std::string& name) {
  if (auto it = textures_.find(name); it != textures_.end()) return it->second;
  const SpriteImage art = MakeSpriteArt(name, kSpriteArtSize);
  unsigned texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, art.size, art.size, 0, GL_RGBA, GL_UNSIGNED_BYTE,
               art.rgba.data());
  // The default minifying filter expects mipmaps. With just one level uploaded, the texture would
  // count as incomplete and sample as black.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glBindTexture(GL_TEXTURE_2D, 0);
  textures_.emplace(name, texture);
  return texture;
}

// Rebuilds both draw lists from the active objects. A null lightViewProj means no shadows, and
// then no item is marked kept. With shadows on, the call belongs between still_.Begin and
// still_.End, since it consults still_ along the way.
void SceneRenderer::Collect(eng::World& world, const glm::vec3& eye, const glm::mat4& pose,
                            const glm::mat4* lightViewProj) {
  items_.clear();
  sprites_.clear();
  world.ForEachActive([&](eng::SceneObject& o) {
    for (eng::MeshRenderer* r : o.GetComponents<eng::MeshRenderer>()) {
      if (!r->enabled()) continue;
      // The matrix chosen here also goes to the shadow passes, so a cutaway mesh casts the shadow
      // of the shape that is drawn, not of its full one.
      const glm::mat4 model =
          r->cutaway ? cutaway_.Drawn(o.transform().localToWorld()) : o.transform().localToWorld();
      const int mesh = static_cast<int>(r->shape);
      const Mesh& m = meshes_[static_cast<std::size_t>(mesh)];
      // Nearest first by the distance to the bounding box: a floor comes before the ground under
      // it, the ground before what lies beyond.
      const glm::vec3 local(glm::inverse(model) * glm::vec4(eye, 1.0f));
      // An eye inside the box clamps to itself, so its distance is 0 and the mesh sorts first.
      const glm::vec3 nearest(model * glm::vec4(glm::clamp(local, -m.half, m.half), 1.0f));
      // A negative determinant means an odd number of axes are flipped, as with a scale of (-1, 1,
      // 1). That reverses the triangles' winding, which DrawList answers by swapping the front
      // face.
      const bool mirrored = glm::determinant(glm::mat3(model)) < 0.0f;
      const float radius = m.radius * LargestScale(model);
      // The order of the tests matters: still_ is asked only about meshes that reach the light's
      // box, so one moving outside it does not count as a change to the kept map.
      const bool kept = lightViewProj && InLightBox(*lightViewProj, glm::vec3(model[3]), radius) &&
                        still_.Keep(r, static_cast<std::uintptr_t>(mesh), model);
      items_.push_back({model, SrgbToLinear(r->drawColor()), glm::vec3(model[3]), radius,
                        glm::length(nearest - eye), mesh, 0, mirrored, kept});
    }
    for (eng::SpriteRenderer* s : o.GetComponents<eng::SpriteRenderer>()) {
      if (!s->enabled()) continue;
      // Sprites face the camera, upright on the screen, keeping their own scale.
      const glm::vec3 p = o.transform().position();
      const glm::vec3 scale = o.transform().lossyScale();
      // The camera's right and up become the quad's axes, so the object's own rotation has no
      // effect. Flipping negates the right axis, which mirrors the picture; sprites are drawn
      // without culling, so the reversed winding does no harm.
      const glm::mat4 model{glm::vec4(glm::vec3(pose[0]) * (s->flipX ? -scale.x : scale.x), 0.0f),
                            glm::vec4(glm::vec3(pose[1]) * scale.y, 0.0f), pose[2],
                            glm::vec4(p, 1.0f)};
      const float radius = meshes_[kQuad].radius * std::max(scale.x, scale.y);
      sprites_.push_back({model, s->color, p, radius, glm::length(p - eye), kQuad,
                          SpriteTexture(s->sprite), false});
    }
  });
  // Drawing near surfaces first lets the depth test reject the pixels they hide before those are
  // shaded.
  std::sort(items_.begin(), items_.end(),
            [](const Item& a, const Item& b) { return a.key < b.key; });
  // Blended, so farthest first.
  std::sort(sprites_.begin(), sprites_.end(),
            [](const Item& a, const Item& b) { return a.key > b.key; });
}

// Serves the shadow, mesh and sprite passes alike, keeping the list's order and skipping binds
// that would repeat the last one. A null `cull` draws items wherever they lie. `backFaces` set
// means closed meshes lose the faces turned away from the view.
void SceneRenderer::DrawList(const Program& program, const std::vector<Item>& list,
                             const glm::mat4& viewProj, bool colors, const glm::mat4* cull,
                             bool backFaces, Casters casters) {
  const GlApi& gl = *gl_;
  // Starting at -1 makes the first item set its culling whatever it is. It also counts as off
  // below, so culling must be disabled on entry, as Draw sees to.
  int culling = -1;  // 0 off, 1 on, 2 on and mirrored
  gl.UseProgram(program.id);
  gl.UniformMatrix4fv(program.viewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
  int bound = -1;
  unsigned texture = 0;
  for (const Item& item : list) {
    // Kept takes the items marked kept and Moving takes the others, so the two shadow passes
    // together cover the list without drawing a caster twice.
    if (casters != Casters::All && item.kept != (casters == Casters::Kept)) continue;
    if (cull && !InLightBox(*cull, item.centre, item.radius)) continue;
    if (backFaces) {
      const Mesh& m = meshes_[static_cast<std::size_t>(item.mesh)];
      const int want = !m.closed ? 0 : item.mirrored ? 2 : 1;
      if (want != culling) {
        if (want == 0) {
          glDisable(GL_CULL_FACE);
        } else {
          if (culling <= 0) glEnable(GL_CULL_FACE);
          // The view turns the runtime's left-handed world into GL's right-handed one, so the
          // meshes' outward (counter-clockwise) faces arrive clockwise on the screen.
          glFrontFace(want == 1 ? GL_CW : GL_CCW);
        }
        culling = want;
      }
    }
    gl.UniformMatrix4fv(program.model, 1, GL_FALSE, glm::value_ptr(item.model));
    if (colors) gl.Uniform4fv(program.color, 1, glm::value_ptr(item.color));
    // Meshes carry texture 0 and leave the binding alone. Draw depends on this: the shadow map it
    // bound beforehand stays in place through the whole mesh list.
    if (item.texture && item.texture != texture) {
      texture = item.texture;
      glBindTexture(GL_TEXTURE_2D, texture);
    }
    if (item.mesh != bound) {
      bound = item.mesh;
      gl.BindVertexArray(meshes_[static_cast<std::size_t>(item.mesh)].vao);
    }
    glDrawElements(GL_TRIANGLES, meshes_[static_cast<std::size_t>(item.mesh)].count,
                   GL_UNSIGNED_INT, nullptr);
  }
  gl.BindVertexArray(0);
  // The next pass starts from culling off and counter-clockwise fronts, the state the top of this
  // method assumes.
  if (culling > 0) glDisable(GL_CULL_FACE);
  glFrontFace(GL_CCW);
}

// Runs on the first frame that needs shadows, so lower qualities do not pay for the two maps.
void SceneRenderer::EnsureShadowMap() {
  if (shadowFbo_) return;
  const GlApi& gl = *gl_;
  // Both maps share one size and format because one is blitted into the other, and GL refuses a
  // depth blit between differing formats.
  for (auto [fbo, tex] : {std::pair{&shadowFbo_, &shadowTex_}, std::pair{&keptFbo_, &keptTex_}}) {
    glGenTextures(1, tex);
    glBindTexture(GL_TEXTURE_2D, *tex);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, kShadowSize, kShadowSize, 0,
                 GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
    // WebGL 2 does not filter plain depth values linearly; with GL_LINEAR the map would be
    // incomplete and unreadable.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    gl.GenFramebuffers(1, fbo);
    gl.BindFramebuffer(GL_FRAMEBUFFER, *fbo);
    gl.FramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, *tex, 0);
  }
  glBindTexture(GL_TEXTURE_2D, 0);
  gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Needs depth testing already on. It leaves the viewport at the map's size and the window's
// framebuffer bound, so the caller has to set both again for the world.
void SceneRenderer::DrawShadows(const glm::mat4& lightViewProj, bool redrawKept) {
  const GlApi& gl = *gl_;
  EnsureShadowMap();
  glViewport(0, 0, kShadowSize, kShadowSize);
  glEnable(GL_POLYGON_OFFSET_FILL);
  // Pushes the stored depths slightly away from the light, more on steep faces, so that lit
  // surfaces do not speckle with their own shadow. It is switched off at the end or it would shift
  // the visible meshes too.
  glPolygonOffset(2.0f, 4.0f);
  if (redrawKept) {
    gl.BindFramebuffer(GL_FRAMEBUFFER, keptFbo_);
    glClear(GL_DEPTH_BUFFER_BIT);
    DrawList(shadow_, items_, lightViewProj, false, &lightViewProj, false, Casters::Kept);
    models_.DrawDepth(lightViewProj, true);
  }
  gl.BindFramebuffer(GL_READ_FRAMEBUFFER, keptFbo_);
  gl.BindFramebuffer(GL_DRAW_FRAMEBUFFER, shadowFbo_);
  // The copy overwrites the whole map, which wipes last frame's moving casters without a clear.
  // The moving ones are then depth-tested against the still ones, so the nearest to the light
  // wins.
  gl.BlitFramebuffer(0, 0, kShadowSize, kShadowSize, 0, 0, kShadowSize, kShadowSize,
                     GL_DEPTH_BUFFER_BIT, GL_NEAREST);
  gl.BindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
  DrawList(shadow_, items_, lightViewProj, false, &lightViewProj, false, Casters::Moving);
  models_.DrawDepth(lightViewProj, false);
  glDisable(GL_POLYGON_OFFSET_FILL);
  gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Storage is allocated again only when the size changes, under the same names. Renderbuffers are
// enough because the picture is blitted to the window, not sampled.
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
  // Without a camera the frame is a plain dark clear. The lists and the matrix are reset as well,
  // so nothing of the previous frame's view lingers in them.
  if (!camera) {
    items_.clear();
    sprites_.clear();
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
    // The first enabled controller found wins, and later objects are passed over.
    if (controlled) return;
    auto* walk = o.GetComponent<eng::WalkingController>();
    auto* ride = o.GetComponent<eng::ArcadeVehicle>();
    if ((walk && walk->enabled()) || (ride && ride->enabled())) controlled = &o;
  });
  if (controlled && camera->chaseView) {
    const eng::Transform& t = controlled->transform();
    const glm::vec3 ahead = glm::normalize(glm::vec3(t.forward().x, 0.0f, t.forward().z) +
                                           glm::vec3(0.0f, 1e-4f, 0.0f));
    pivot = t.position() + glm::vec3(0.0f, 1.2f, 0.0f);
    // For an object at the origin facing +z the pivot is (0, 1.2, 0) and the eye (0, 3, -6),
    // looking slightly down.
    const glm::vec3 eye = pivot - ahead * 6.0f + glm::vec3(0.0f, 1.8f, 0.0f);
    const glm::vec3 look = glm::normalize(pivot - eye);
    const glm::vec3 right = glm::normalize(glm::cross(glm::vec3(0, 1, 0), look));
    pose = glm::mat4(glm::vec4(right, 0), glm::vec4(glm::cross(look, right), 0), glm::vec4(look, 0),
                     glm::vec4(eye, 1));
  }
  if (view.yaw != 0.0f || view.pitch != 0.0f || view.zoom != 0.0f) {
    const glm::vec3 right(pose[0]);
    // Read from right to left: the camera pitches about its own right axis, then yaws about the
    // world's vertical, both around the pivot. Yawing last keeps a level camera's horizon level.
    glm::mat4 turn = glm::translate(glm::mat4(1.0f), pivot) *
                     glm::rotate(glm::mat4(1.0f), glm::radians(view.yaw), glm::vec3(0, 1, 0)) *
                     glm::rotate(glm::mat4(1.0f), glm::radians(view.pitch), right) *
                     glm::translate(glm::mat4(1.0f), -pivot);
    // The zoom multiplies on the right, so it moves along the turned camera's own axis; a positive
    // value backs away.
    pose = turn * pose * glm::translate(glm::mat4(1.0f), glm::vec3(0, 0, -view.zoom));
  }
  const glm::vec3 eye(pose[3]);
  // The runtime looks down +z with +x to the right; GL's view space looks down -z.
  const glm::mat4 viewM = glm::scale(glm::mat4(1.0f), glm::vec3(1, 1, -1)) * glm::inverse(pose);
  const float aspect = height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1.0f;
  const glm::mat4 proj = glm::perspective(glm::radians(FitFieldOfView(camera->fieldOfView, aspect)),
                                          aspect, 0.3f, 1000.0f);
  viewProjection_ = proj * viewM;

  // Shadows: depth from the light over a box around the look point, from what lies in it, in
  // view or not.
  glm::mat4 lightViewProj(1.0f);
  const bool shadows = quality >= 3;
  if (shadows) {
    // The box moves in steps, so the kept casters' map stays valid while the view moves within
    // one.
    const glm::vec3 ahead = eye + glm::vec3(pose * glm::vec4(0, 0, 1, 0)) * 15.0f;
    // With steps of 4, an x of 9.7 rounds to 8 and 10.1 to 12. The light's matrix stays identical
    // between such jumps.
    const glm::vec3 focus = glm::round(ahead / kLightBoxStep) * kLightBoxStep;
    // The light's camera stands 60 m back from the focus and sees from 1 to 120, so casters up to
    // 59 m towards the sun are included. It takes +z as up because the light falls steeply.
    lightViewProj = glm::ortho(-30.0f, 30.0f, -30.0f, 30.0f, 1.0f, 120.0f) *
                    glm::lookAt(focus - kLightDir * 60.0f, focus, glm::vec3(0, 0, 1));
    still_.Begin(lightViewProj);
  } else {
    still_.Reset();
  }
  // Must come before Collect, which asks the cutaway for the matrices of the meshes that use it.
  if (controlled)
    cutaway_.Aim(eye, controlled->transform().position(), kPlayerHeight);
  else
    cutaway_.Clear();
  Collect(world, eye, pose, shadows ? &lightViewProj : nullptr);
  models_.Collect(world, viewProjection_, shadows ? &lightViewProj : nullptr,
                  shadows ? &still_ : nullptr);
  // Asked only after both Collect calls, once meshes and models have reported their casters. The
  // && also skips End on frames where Begin did not run.
  const bool redrawKept = shadows && still_.End();
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glDisable(GL_CULL_FACE);
  glDisable(GL_BLEND);

  if (shadows) DrawShadows(lightViewProj, redrawKept);

  // Low quality halves the resolution; a budget may lower it further (the UI stays sharp).
  const float share = std::clamp(resolution_, 0.25f, 1.0f) * (quality <= 1 ? 0.5f : 1.0f);
  const bool low = share < 0.999f;
  int w = width, h = height;
  if (low) {
    // A side of at least one pixel is required, because a framebuffer with an empty attachment is
    // incomplete.
    w = std::max(1, static_cast<int>(static_cast<float>(width) * share));
    h = std::max(1, static_cast<int>(static_cast<float>(height) * share));
    EnsureLowRes(w, h);
    gl.BindFramebuffer(GL_FRAMEBUFFER, lowFbo_);
  }
  glViewport(0, 0, w, h);
  const glm::vec4 bg = camera->background;
  glClearColor(bg.x, bg.y, bg.z, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  const Program& lit = shadows ? litShadowed_ : lit_;
  gl.UseProgram(lit.id);
  gl.Uniform3fv(lit.lightDir, 1, glm::value_ptr(kLightDir));
  gl.ActiveTexture(GL_TEXTURE0);
  if (shadows) {
    gl.UniformMatrix4fv(lit.lightViewProj, 1, GL_FALSE, glm::value_ptr(lightViewProj));
    gl.Uniform1i(lit.shadowMap, 0);
    glBindTexture(GL_TEXTURE_2D, shadowTex_);
  }
  DrawList(lit, items_, viewProjection_, true, nullptr, true);
  models_.Draw(viewProjection_, kLightDir, shadows ? &lightViewProj : nullptr, shadowTex_);

  if (!sprites_.empty()) {
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Sprites are still hidden by nearer meshes, but they write no depth, so overlapping ones
    // blend instead of cutting each other off.
    glDepthMask(GL_FALSE);
    gl.UseProgram(sprite_.id);
    gl.Uniform1i(sprite_.map, 0);
    DrawList(sprite_, sprites_, viewProjection_, true, nullptr, false);
    // Depth writes have to come back on: glClear obeys the mask, and the next frame's depth clear
    // would otherwise do nothing.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
  }
  glBindTexture(GL_TEXTURE_2D, 0);
  if (low) {
    gl.BindFramebuffer(GL_READ_FRAMEBUFFER, lowFbo_);
    gl.BindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // Only colour is copied, as GL allows linear stretching for colour but not for depth. The
    // world's depth therefore stays in the small buffer.
    gl.BlitFramebuffer(0, 0, w, h, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
  }
  glViewport(0, 0, width, height);
  // Whatever is painted over the world afterwards starts with the full viewport and no depth test.
  glDisable(GL_DEPTH_TEST);
}

}  // namespace window
