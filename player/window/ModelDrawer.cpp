/*
 * Draws the world's models with instancing, from one list of calls shared by the colour and shadow
 * passes. Collect walks the active objects, culls them, loads models on first use through Load,
 * and fills calls_, instanceData_ and paletteRows_; Draw and DrawDepth then replay that list
 * through Run, each pass picking the calls it wants. So Init comes first, and Collect must run
 * before the frame's passes. Still props are gathered into batches posed at rest, while a moving
 * model gets its own call and joint matrices.
 */
#include "player/window/ModelDrawer.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <map>
#include <tuple>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/media/Media.h"
#include "engine/media/ModelLibrary.h"
#include "engine/media/ModelRenderer.h"
#include "engine/media/Pose.h"
#include "engine/world/World.h"
#include "player/window/ColorSpace.h"
#include "player/window/StillCasters.h"

#ifdef FD_MESHOPT
#include <meshoptimizer.h>
#endif

namespace window {

namespace {

// Must agree with the size of uJoints in the vertex shader. A skin with more joints gets no
// palette, so its mesh is drawn unskinned, placed by its node's matrix alone.
constexpr int kMaxJoints = 64;  // three rows each: 192 of the 256 vectors GLES 3.0 promises

// Lit per vertex, as the primitives are: the software renderer pays for every pixel shaded. In
// linear light; untextured models are encoded for the screen per vertex too, textured ones per
// pixel after the (sRGB) texture is applied.
const char* kVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aJoints;
layout(location = 4) in vec4 aWeights;
layout(location = 5) in vec4 iModel0;
layout(location = 6) in vec4 iModel1;
layout(location = 7) in vec4 iModel2;
layout(location = 8) in vec4 iModel3;
layout(location = 9) in vec4 iColor;  // linear
uniform mat4 uViewProj;
uniform vec3 uLightDir;
uniform int uSkinned;
uniform vec4 uJoints[192];
out vec4 vColor;
out vec2 vUv;
#ifdef SHADOWS
uniform mat4 uLightViewProj;
out vec3 vShaded;  // the colour where the sun is blocked
out vec3 vLight;  // where in the shadow map (its projection is parallel: exact per vertex)
out float vBias;
#endif
#ifdef TEXTURED
#define SHOWN(c) (c)
#else
#define SHOWN(c) ToScreen(c)
#endif
// Row r of the joints' weighted blend (each joint is three rows of its matrix).
vec4 Blend(ivec4 k, int r) {
  return aWeights.x * uJoints[k.x + r] + aWeights.y * uJoints[k.y + r] +
         aWeights.z * uJoints[k.z + r] + aWeights.w * uJoints[k.w + r];
}
void main() {
  mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
  vec4 pos = vec4(aPos, 1.0);
  vec3 normal = aNormal;
  if (uSkinned != 0) {
    // Only the three rows of the blend: a whole matrix for each joint costs the software
    // renderer's vertex stage four times the arithmetic.
    ivec4 k = 3 * ivec4(aJoints);
    vec4 r0 = Blend(k, 0), r1 = Blend(k, 1), r2 = Blend(k, 2);
    pos = vec4(dot(r0, pos), dot(r1, pos), dot(r2, pos), 1.0);
    normal = vec3(dot(r0.xyz, normal), dot(r1.xyz, normal), dot(r2.xyz, normal));
  }
  vec4 world = model * pos;
  gl_Position = uViewProj * world;
  vUv = aUv;
#ifndef DEPTH
  vec3 n = normalize(mat3(model) * normal);
  // Sky from above, warm ground light from below, and the sun (linear units).
  vec3 ambient = mix(vec3(0.076, 0.062, 0.05), vec3(0.21, 0.256, 0.354), n.y * 0.5 + 0.5);
  float sun = max(dot(n, -uLightDir), 0.0);
  vColor = vec4(SHOWN(iColor.rgb * (ambient + 0.95 * sun)), iColor.a);
#ifdef SHADOWS
  vShaded = SHOWN(iColor.rgb * (ambient + 0.24 * sun));
  vLight = (uLightViewProj * world).xyz * 0.5 + 0.5;
  vBias = 0.002 + 0.006 * (1.0 - sun);
#endif
#endif
}
)";

// The shadow test picks between two colours already lit per vertex, the shaded one keeping 0.24 of
// the sun instead of 0.95. A point outside the map's square or beyond its far end counts as lit.
// The bias grows from 0.002 on a face turned to the sun to 0.008 on one edge-on to it: with 0.002,
// a point at depth 0.5 is shaded only where the map holds less than 0.498.
const char* kFragment = R"(
precision mediump float;
in vec4 vColor;
in vec2 vUv;
uniform sampler2D uMap;
#ifdef SHADOWS
in vec3 vShaded;
in highp vec3 vLight;
in float vBias;
uniform highp sampler2D uShadowMap;
#endif
out vec4 fragColor;
void main() {
#ifdef DEPTH
  fragColor = vec4(1.0);
#else
  vec4 c = vColor;
#ifdef SHADOWS
  highp vec3 p = vLight;
  if (p.x > 0.0 && p.x < 1.0 && p.y > 0.0 && p.y < 1.0 && p.z < 1.0 &&
      p.z - vBias > texture(uShadowMap, p.xy).r)
    c.rgb = vShaded;
#endif
#ifdef TEXTURED
  vec4 tex = texture(uMap, vUv);
  fragColor = vec4(ToScreen(c.rgb * tex.rgb), c.a * tex.a);
#else
  fragColor = c;
#endif
#endif
}
)";

// The levels of detail of a primitive's triangles, one after the other: the whole, then simpler
// ones (about half and a fifth of the triangles, within an error of 1.5% and 4% of its size) for
// what shows small. A level that cannot be simplified within its error repeats the one before.
// Each level's triangles are put in an order that reuses the vertices just shaded.
std::vector<std::uint32_t> DetailLevels(const eng::ModelPrimitive& p, int (&first)[3],
                                        int (&count)[3]) {
  std::vector<std::uint32_t> all = p.indices;
  first[0] = 0;
  count[0] = static_cast<int>(p.indices.size());
#ifdef FD_MESHOPT
  std::vector<std::uint32_t> out(p.indices.size());
  if (!all.empty()) {
    meshopt_optimizeVertexCache(out.data(), all.data(), all.size(), p.positions.size());
    all = out;
  }
#endif
  // Each level starts as a copy of the one before, so every early exit below, and a build without
  // FD_MESHOPT, still leaves a range that can be drawn.
  for (int level = 1; level < 3; ++level) {
    first[level] = first[level - 1];
    count[level] = count[level - 1];
#ifdef FD_MESHOPT
    const float share[] = {1.0f, 0.5f, 0.2f}, error[] = {0.0f, 0.015f, 0.04f};
    // Rounded down to whole triangles: 99 indices at a half give 49, then 48, which is 16
    // triangles.
    const std::size_t target =
        static_cast<std::size_t>(static_cast<float>(p.indices.size()) * share[level]) / 3 * 3;
    if (p.indices.size() < 48 || p.positions.empty()) continue;
    // Simplified from the full triangles rather than from the level before, so the errors do not
    // add up. The output buffer is as long as the whole index list because the simplifier may need
    // that much room.
    const std::size_t n =
        meshopt_simplify(out.data(), p.indices.data(), p.indices.size(), &p.positions[0].x,
                         p.positions.size(), sizeof(glm::vec3), target, error[level], 0, nullptr);
    // A result no smaller than the last level would only take space in the index buffer, so the
    // copied range stands.
    if (n == 0 || n >= static_cast<std::size_t>(count[level - 1])) continue;
    first[level] = static_cast<int>(all.size());
    count[level] = static_cast<int>(n);
    // The new level goes after the earlier ones. Its indices still name the original vertices, so
    // all levels share one vertex buffer and differ only in first and count.
    all.resize(all.size() + n);
    meshopt_optimizeVertexCache(all.data() + first[level], out.data(), n, p.positions.size());
#endif
  }
  return all;
}

// Whether a sphere can show in the clip space of `m`.
bool InView(const glm::mat4& m, const glm::vec3& centre, float radius) {
  // The rows of the matrix give the six clip planes. Dividing by the length of a plane's normal
  // turns the clip value into a distance in the sphere's own units, which can then be compared
  // with the radius. The test errs towards showing: a sphere near a corner of the view can pass
  // while wholly outside it.
  const glm::vec4 c = m * glm::vec4(centre, 1.0f);
  const glm::mat4 t = glm::transpose(m);
  for (int axis = 0; axis < 3; ++axis) {
    // The planes w +- coordinate; a sphere is out when wholly beyond one of them.
    for (float s : {1.0f, -1.0f}) {
      const glm::vec4 plane = t[3] + s * t[axis];
      const float len = glm::length(glm::vec3(plane));
      if (len > 0 && (c.w + s * c[axis]) / len < -radius) return false;
    }
  }
  return true;
}

}  // namespace

bool ModelDrawer::Init(const GlApi& gl, std::string* error) {
  gl_ = &gl;
  // All five programs come from the same two sources and differ only in their defines;
  // kGlslToScreen goes in front of each, as the shaders call its ToScreen.
  const auto build = [&](Program& p, const char* defines) {
    return p.Build(gl, kVertex, kFragment, std::string(defines) + kGlslToScreen, error);
  };
  // Stops at the first program that fails, leaving its message in error and the instance buffer
  // unmade.
  if (!build(lit_, "") || !build(litShadowed_, "#define SHADOWS\n") ||
      !build(textured_, "#define TEXTURED\n") ||
      !build(texturedShadowed_, "#define TEXTURED\n#define SHADOWS\n") ||
      !build(depth_, "#define DEPTH\n"))
    return false;
  gl.GenBuffers(1, &instanceBuffer_);
  return true;
}

ModelDrawer::~ModelDrawer() {
  if (!gl_) return;
  for (auto& [path, gpu] : models_) {
    for (Primitive& p : gpu->primitives) {
      gl_->DeleteVertexArrays(1, &p.vao);
      gl_->DeleteBuffers(1, &p.vbo);
      gl_->DeleteBuffers(1, &p.ibo);
    }
    if (!gpu->textures.empty())
      glDeleteTextures(static_cast<GLsizei>(gpu->textures.size()), gpu->textures.data());
  }
  for (const Program* p : {&lit_, &litShadowed_, &textured_, &texturedShadowed_, &depth_})
    if (p->id) gl_->DeleteProgram(p->id);
  if (instanceBuffer_) gl_->DeleteBuffers(1, &instanceBuffer_);
}

// Gives the model's buffers, textures and rest pose, making them on the first request. Later
// requests return the same Gpu, whose address stays put, so calls and batches can hold pointers to
// it and to its primitives.
ModelDrawer::Gpu* ModelDrawer::Load(eng::World& world, const std::string& path) {
  if (auto it = models_.find(path); it != models_.end()) return it->second.get();
  std::shared_ptr<const eng::Model> model = world.Cache<eng::ModelLibrary>().GetForDrawing(path);
  // The entry is made before the model is checked, so a path that failed is found above next time
  // and gives null again without another try.
  auto& slot = models_[path];
  if (!model) return nullptr;  // slot stays empty: said once by the library
  const GlApi& gl = *gl_;
  auto gpu = std::make_unique<Gpu>();
  gpu->model = model;
  for (const eng::ModelImage& img : model->images) {
    unsigned t = 0;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Base colour pictures hold sRGB values: the sampler hands the shader linear ones.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_SRGB8_ALPHA8, img.width, img.height, 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, img.rgba.data());
    gl.GenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Kept in the order of the model's images, since TextureOf uses a material's image number as
    // the index here.
    gpu->textures.push_back(t);
  }
  glBindTexture(GL_TEXTURE_2D, 0);
  for (const eng::ModelMesh& mesh : model->meshes) {
    std::vector<int>& list = gpu->meshPrimitives.emplace_back();
    for (const eng::ModelPrimitive& p : mesh.primitives) {
      const std::size_t n = p.positions.size();
      std::vector<glm::vec3> normals = p.normals;
      // The cross products are added unnormalized, so a large face weighs more in a shared vertex
      // than a small one. A vertex with no face, or whose faces cancel out, gets an upward normal,
      // as normalizing a zero vector would give NaN.
      if (normals.size() != n) {  // from the faces
        normals.assign(n, glm::vec3(0.0f));
        for (std::size_t k = 0; k + 2 < p.indices.size(); k += 3) {
          const glm::vec3 a = p.positions[p.indices[k]], b = p.positions[p.indices[k + 1]],
                          c = p.positions[p.indices[k + 2]];
          const glm::vec3 f = glm::cross(b - a, c - a);
          for (int j = 0; j < 3; ++j) normals[p.indices[k + static_cast<std::size_t>(j)]] += f;
        }
        for (glm::vec3& v : normals)
          v = glm::length(v) > 0 ? glm::normalize(v) : glm::vec3(0, 1, 0);
      }
      std::vector<float> v;
      v.reserve(n * 16);
      for (std::size_t i = 0; i < n; ++i) {
        // A list that does not match the positions in length is replaced whole: zero texture
        // coordinates, joint 0, and full weight on that joint. Every vertex thus has the same 16
        // floats, 3 + 3 + 2 + 4 + 4, that the attribute pointers below expect.
        const glm::vec3 pos = p.positions[i], nor = normals[i];
        const glm::vec2 uv = p.uvs.size() == n ? p.uvs[i] : glm::vec2(0.0f);
        const glm::vec4 j = p.joints.size() == n ? glm::vec4(p.joints[i]) : glm::vec4(0.0f);
        const glm::vec4 w = p.weights.size() == n ? p.weights[i] : glm::vec4(1, 0, 0, 0);
        v.insert(v.end(), {pos.x, pos.y, pos.z, nor.x, nor.y, nor.z, uv.x, uv.y, j.x, j.y, j.z, j.w,
                           w.x, w.y, w.z, w.w});
      }
      Primitive prim;
      const std::vector<std::uint32_t> indices = DetailLevels(p, prim.first, prim.count);
      prim.material = p.material;
      prim.skinned = !p.joints.empty();
      prim.centre = (p.min + p.max) * 0.5f;
      prim.radius = glm::length(p.max - p.min) * 0.5f;
      gl.GenVertexArrays(1, &prim.vao);
      gl.BindVertexArray(prim.vao);
      gl.GenBuffers(1, &prim.vbo);
      gl.BindBuffer(GL_ARRAY_BUFFER, prim.vbo);
      gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(float)), v.data(),
                    GL_STATIC_DRAW);
      gl.GenBuffers(1, &prim.ibo);
      // The vertex array remembers the index buffer bound while it is itself bound, so this must
      // come after BindVertexArray and needs no repeating when drawing.
      gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, prim.ibo);
      gl.BufferData(GL_ELEMENT_ARRAY_BUFFER,
                    static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)), indices.data(),
                    GL_STATIC_DRAW);
      const int sizes[] = {3, 3, 2, 4, 4};
      std::size_t offset = 0;
      for (unsigned a = 0; a < 5; ++a) {
        gl.VertexAttribPointer(a, sizes[a], GL_FLOAT, GL_FALSE, 16 * sizeof(float),
                               reinterpret_cast<void*>(offset * sizeof(float)));
        gl.EnableVertexAttribArray(a);
        offset += static_cast<std::size_t>(sizes[a]);
      }
      gl.BindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
      // The instance attributes advance once per instance. Their pointers are not set here,
      // because the offset depends on the call; Run sets them before each draw.
      for (unsigned a = 5; a < 10; ++a) {
        gl.EnableVertexAttribArray(a);
        gl.VertexAttribDivisor(a, 1);
      }
      gl.BindVertexArray(0);
      // Meshes hold indices into one flat list of primitives, noted before the push so that the
      // size is the new one's index.
      list.push_back(static_cast<int>(gpu->primitives.size()));
      gpu->primitives.push_back(prim);
    }
  }
  // The rest pose is worked out once here, so that still props need no pose or palette of their
  // own in Collect.
  std::vector<eng::NodePose> pose;
  eng::RestPose(*model, pose);
  eng::PoseMatrices(*model, pose, gpu->rest);
  gpu->restPalette.assign(model->nodes.size(), -1);
  std::vector<glm::mat4> palette;
  for (std::size_t n = 0; n < model->nodes.size(); ++n) {
    const eng::ModelTreeNode& node = model->nodes[n];
    if (node.skin < 0 ||
        model->skins[static_cast<std::size_t>(node.skin)].joints.size() > kMaxJoints)
      continue;
    eng::SkinPalette(*model, static_cast<int>(n), gpu->rest, palette);
    gpu->restPalette[n] = static_cast<int>(gpu->restRows.size());
    for (const glm::mat4& j : palette) {
      // The transpose turns rows into columns so they can be copied as vectors; the fourth row is
      // dropped, as the shader assumes 0, 0, 0, 1. A skin's joint 2 therefore takes rows 6 to 8
      // counted from restPalette[n].
      const glm::mat4 t = glm::transpose(j);
      gpu->restRows.insert(gpu->restRows.end(), {t[0], t[1], t[2]});
    }
  }
  slot = std::move(gpu);
  return slot.get();
}

// Rebuilds the frame's calls. Moving models add theirs while the world is walked; still ones are
// gathered in batches and added after it, then all instance data is uploaded at once. Without a
// light matrix nothing is marked as casting a shadow.
void ModelDrawer::Collect(eng::World& world, const glm::mat4& viewProj,
                          const glm::mat4* lightViewProj, StillCasters* stillCasters) {
  calls_.clear();
  instanceData_.clear();
  paletteRows_.clear();
  // Batches of still props: one call per primitive of a model, gathered here first.
  struct Batch {
    const Gpu* gpu;
    int primitive, node, level;
    bool mirrored, shadow, visible, kept;
    std::vector<float> data;
  };
  std::vector<Batch> batches;
  // The key holds whatever one draw call cannot vary between its instances; place and colour
  // travel with each instance instead. Thirty equal crates of one primitive make one call, but if
  // ten of them are far enough away for a simpler level, they make two, of twenty and ten.
  std::map<std::tuple<const Primitive*, std::size_t, int, bool, bool, bool, bool>, std::size_t>
      batchIndex;
  std::vector<glm::mat4> palette;
  world.ForEachActive([&](eng::SceneObject& o) {
    for (eng::ModelRenderer* r : o.GetComponents<eng::ModelRenderer>()) {
      if (!r->enabled() || !r->asset()) continue;
      Gpu* gpu = Load(world, r->model.value);
      if (!gpu) continue;
      const eng::Model& m = *gpu->model;
      const glm::mat4 toWorld = o.transform().localToWorld() * eng::kModelMirror;
      // Whole-model cull first, from the rest bounds grown for the pose.
      const glm::vec3 centre = (m.min + m.max) * 0.5f;
      // Half the diagonal would just enclose the rest bounds. With a diagonal of 2 that is 1, and
      // this gives 2 * 0.75 + 0.5 = 2, leaving room for limbs that reach out of them.
      const float radius = glm::length(m.max - m.min) * 0.75f + 0.5f;
      const glm::vec3 wc(toWorld * glm::vec4(centre, 1.0f));
      // The longest axis is used so that the sphere still covers a model stretched unevenly.
      const float scale =
          std::max({glm::length(glm::vec3(toWorld[0])), glm::length(glm::vec3(toWorld[1])),
                    glm::length(glm::vec3(toWorld[2]))});
      const bool visible = InView(viewProj, wc, radius * scale);
      const bool still = r->IsStill();
      // Out of view it may still cast a shadow into it: still props are picked by the light's box
      // here; what moves is culled against it when the shadow map is drawn.
      const bool casts =
          r->castShadows && lightViewProj && (!still || InView(*lightViewProj, wc, radius * scale));
      if (!visible && !casts) continue;
      // Keep is asked only about still props that cast; its answer decides which of the two shadow
      // passes draws the prop.
      const bool kept = still && casts && stillCasters &&
                        stillCasters->Keep(r, reinterpret_cast<std::uintptr_t>(gpu), toWorld);
      // The level of detail by how much of the view's height the model's bounds take: the
      // software renderer pays for every vertex, and most of a level is far away.
      const float w = (viewProj * glm::vec4(wc, 1.0f)).w;
      // For a perspective view this row's length is the projection's vertical factor, about 1.73
      // for a 60 degree view, as the camera's rotation does not change it.
      const float focal = glm::length(glm::vec3(viewProj[0][1], viewProj[1][1], viewProj[2][1]));
      // With a diagonal of 2, scale 1 and that factor, a model 5 units away gives 0.35 and is
      // drawn whole, at 10 it gives 0.17 and takes level 1, at 20 it gives 0.09 and takes level 2.
      // When the centre is beside or behind the eye, w is no use as a divisor, and the model
      // counts as near.
      const float shown = w > 0.01f ? glm::length(m.max - m.min) * 0.5f * scale * focal / w : 1.0f;
      // What is out of view is drawn only for its shadow, where Run picks the level itself; one
      // fixed value keeps distance from splitting its batches.
      const int level = !visible ? kLevels - 1 : shown > 0.25f ? 0 : shown > 0.15f ? 1 : 2;
      const std::vector<glm::mat4>& nodes = still ? gpu->rest : r->NodeMatrices();
      for (std::size_t n = 0; n < m.nodes.size(); ++n) {
        const eng::ModelTreeNode& node = m.nodes[n];
        if (node.mesh < 0) continue;
        const glm::mat4 model = toWorld * nodes[n];
        // Tested per node, since a node's own scale can mirror too. The model mirror is already in
        // the matrix, so an ordinary object comes out as mirrored and one with a single negative
        // scale does not.
        const bool mirrored = glm::determinant(glm::mat3(model)) < 0.0f;
        // One palette serves all primitives of the node, and -1 means unskinned. The position is
        // counted in rows: after a first model of 20 joints, the next palette starts at 60.
        int paletteAt = -1;
        if (!still && node.skin >= 0 &&
            m.skins[static_cast<std::size_t>(node.skin)].joints.size() <= kMaxJoints) {
          eng::SkinPalette(m, static_cast<int>(n), nodes, palette);
          paletteAt = static_cast<int>(paletteRows_.size());
          for (const glm::mat4& j : palette) {
            const glm::mat4 t = glm::transpose(j);
            paletteRows_.insert(paletteRows_.end(), {t[0], t[1], t[2]});
          }
        }
        for (int pi : gpu->meshPrimitives[static_cast<std::size_t>(node.mesh)]) {
          const Primitive& prim = gpu->primitives[static_cast<std::size_t>(pi)];
          // The tint is made linear before it is multiplied, because the base colour and the
          // shader's lighting are linear.
          glm::vec4 color = SrgbToLinear(r->MaterialTint(prim.material));
          if (prim.material >= 0)
            color *= m.materials[static_cast<std::size_t>(prim.material)].baseColor;
          // Four matrix columns and the colour, in the order of iModel0 to iColor. The 20 floats
          // here are the stride Run uses and the divisor for every instance count below.
          const float inst[20] = {model[0][0], model[0][1], model[0][2], model[0][3], model[1][0],
                                  model[1][1], model[1][2], model[1][3], model[2][0], model[2][1],
                                  model[2][2], model[2][3], model[3][0], model[3][1], model[3][2],
                                  model[3][3], color.x,     color.y,     color.z,     color.w};
          const bool skinned = prim.skinned && paletteAt >= 0;
          if (still) {
            // The index offered is the place the new batch is about to take, so the map and the
            // list stay in step only if the push follows at once.
            auto [it, fresh] = batchIndex.try_emplace(
                {&prim, n, level, mirrored, casts, visible, kept}, batches.size());
            if (fresh)
              batches.push_back(
                  {gpu, pi, static_cast<int>(n), level, mirrored, casts, visible, kept, {}});
            std::vector<float>& data = batches[it->second].data;
            data.insert(data.end(), inst, inst + 20);
            continue;
          }
          // The first instance is read from the data's size before this one is appended, so the
          // insert must stay below.
          Call c{gpu,
                 pi,
                 static_cast<int>(instanceData_.size() / 20),
                 1,
                 skinned ? paletteAt : -1,
                 static_cast<int>(palette.size()),
                 mirrored,
                 casts,
                 visible};
          c.restPalette = false;
          c.level = level;
          c.centre = wc;
          c.radius = radius * scale;
          instanceData_.insert(instanceData_.end(), inst, inst + 20);
          calls_.push_back(c);
        }
      }
    }
  });
  // A batch's instances end up side by side in the shared data, as one instanced draw needs.
  // Centre and radius are left alone: a batch covers many objects, each already tested on its own.
  for (const Batch& batch : batches) {
    const Primitive& prim = batch.gpu->primitives[static_cast<std::size_t>(batch.primitive)];
    const eng::Model& m = *batch.gpu->model;
    const int rest = batch.gpu->restPalette[static_cast<std::size_t>(batch.node)];
    const bool skinned = prim.skinned && rest >= 0;
    // May be -1, and is used as an index only when skinned is set: Load gives a rest palette only
    // to nodes that have a skin.
    const int skin = m.nodes[static_cast<std::size_t>(batch.node)].skin;
    Call c{batch.gpu,
           batch.primitive,
           static_cast<int>(instanceData_.size() / 20),
           static_cast<int>(batch.data.size() / 20),
           skinned ? rest : -1,
           skinned ? static_cast<int>(m.skins[static_cast<std::size_t>(skin)].joints.size()) : 0,
           batch.mirrored,
           batch.shadow,
           batch.visible};
    c.restPalette = skinned;
    c.level = batch.level;
    c.kept = batch.kept;
    instanceData_.insert(instanceData_.end(), batch.data.begin(), batch.data.end());
    calls_.push_back(c);
  }
  // One upload serves the shadow and colour passes alike. If there is no data there are no calls
  // either, since each call comes with at least one instance, so the old contents are never drawn.
  if (!instanceData_.empty()) {
    gl_->BindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    gl_->BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceData_.size() * sizeof(float)),
                    instanceData_.data(), GL_STREAM_DRAW);
    gl_->BindBuffer(GL_ARRAY_BUFFER, 0);
  }
}

// Zero stands for no picture, whether the primitive has no material or its material no image; Run
// uses it to tell plain calls from textured ones.
unsigned ModelDrawer::TextureOf(const Call& c) const {
  const int material = c.gpu->primitives[static_cast<std::size_t>(c.primitive)].material;
  if (material < 0) return 0;
  const int image = c.gpu->model->materials[static_cast<std::size_t>(material)].image;
  return image >= 0 ? c.gpu->textures[static_cast<std::size_t>(image)] : 0;
}

// Draws the calls that belong to the pass. The caller has already made the program current and,
// for colour passes, texture unit 0 active, as textures are bound here without choosing a unit.
void ModelDrawer::Run(const Program& p, const glm::mat4& viewProj, Pass pass) {
  const bool depth = pass == Pass::Depth || pass == Pass::KeptDepth;
  const GlApi& gl = *gl_;
  gl.UniformMatrix4fv(p.viewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
  gl.Uniform1i(p.map, 0);
  glEnable(GL_CULL_FACE);
  int front = -1;
  unsigned texture = 0;
  for (const Call& c : calls_) {
    // A shadow pass takes the casters on its side of the kept flag, a colour pass what is in view.
    // A kept prop that is also visible is thus drawn once for its shadow and once in colour.
    if (depth ? !c.shadow || c.kept != (pass == Pass::KeptDepth) : !c.visible) continue;
    const unsigned t = depth ? 0 : TextureOf(c);
    if (!depth && (t != 0) != (pass == Pass::Textured)) continue;
    // Here the matrix is the light's. This is where moving casters are culled, as Collect marks
    // them without testing them against it.
    if (depth && c.radius >= 0 && !InView(viewProj, c.centre, c.radius)) continue;
    const Primitive& prim = c.gpu->primitives[static_cast<std::size_t>(c.primitive)];
    // glTF's faces turn counter-clockwise. Mirrored into the runtime's space (a matrix of negative
    // determinant) and through the view's flip they arrive counter-clockwise again; an object
    // whose own scale mirrors turns them back.
    const int want = c.mirrored ? 1 : 0;
    // Starting from -1 makes the first call set the winding, whatever state was left before; after
    // that it is touched only on a change.
    if (want != front) {
      glFrontFace(want ? GL_CCW : GL_CW);
      front = want;
    }
    if (t && t != texture) {
      glBindTexture(GL_TEXTURE_2D, t);
      texture = t;
    }
    gl.Uniform1i(p.skinned, c.palette >= 0 ? 1 : 0);
    if (c.palette >= 0) {
      // Still batches read the rows stored with the model, moving ones those of this frame; the
      // palette position only makes sense in the list it was made for.
      const std::vector<glm::vec4>& rows = c.restPalette ? c.gpu->restRows : paletteRows_;
      gl.Uniform4fv(p.joints, 3 * c.joints,
                    glm::value_ptr(rows[static_cast<std::size_t>(c.palette)]));
    }
    gl.BindVertexArray(prim.vao);
    gl.BindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    // The draw call takes no first instance, so the pointers are moved instead. At 80 bytes an
    // instance, a call starting at instance 7 reads its matrix from byte 560 and its colour from
    // 624. The vertex array and the instance buffer must both be bound by now, as each pointer is
    // recorded in the one and refers to the other.
    const std::size_t base = static_cast<std::size_t>(c.first) * 20 * sizeof(float);
    for (unsigned a = 0; a < 5; ++a)
      gl.VertexAttribPointer(5 + a, 4, GL_FLOAT, GL_FALSE, 20 * sizeof(float),
                             reinterpret_cast<void*>(base + a * 4 * sizeof(float)));
    // The shadow map's texels are coarse (6 cm): the kept casters take the second level there,
    // whatever the view's distance (so the kept map need not change with it), and what moves the
    // simplest.
    const int level = !depth ? c.level : c.kept ? 1 : kLevels - 1;
    gl.DrawElementsInstanced(GL_TRIANGLES, prim.count[level], GL_UNSIGNED_INT,
                             reinterpret_cast<void*>(static_cast<std::size_t>(prim.first[level]) *
                                                     sizeof(std::uint32_t)),
                             c.count);
    ++drawCalls_;
    instances_ += c.count;
  }
  // Culling and winding go back to GL's defaults, so that whatever draws next does not inherit
  // them.
  gl.BindVertexArray(0);
  gl.BindBuffer(GL_ARRAY_BUFFER, 0);
  glDisable(GL_CULL_FACE);
  glFrontFace(GL_CCW);
}

// Draws what is in view, plain models first and then textured ones, so the program changes only
// once between them. With a light matrix the shadowed programs are used, and it must be the one
// the shadow texture was drawn with, or the lookups land in the wrong place.
void ModelDrawer::Draw(const glm::mat4& viewProj, const glm::vec3& lightDir,
                       const glm::mat4* lightViewProj, unsigned shadowTexture) {
  // Zeroed even when there is nothing to draw. Run adds to both counts in shadow passes too, so
  // those made before this are wiped and those made after it are added.
  drawCalls_ = instances_ = 0;
  if (calls_.empty()) return;
  const GlApi& gl = *gl_;
  if (lightViewProj) {
    gl.ActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadowTexture);
    // Back to unit 0, or Run would bind the models' pictures over the shadow map.
    gl.ActiveTexture(GL_TEXTURE0);
  }
  for (Pass pass : {Pass::Plain, Pass::Textured}) {
    const Program& p = pass == Pass::Textured ? (lightViewProj ? texturedShadowed_ : textured_)
                                              : (lightViewProj ? litShadowed_ : lit_);
    gl.UseProgram(p.id);
    gl.Uniform3fv(p.lightDir, 1, glm::value_ptr(lightDir));
    if (lightViewProj) {
      gl.UniformMatrix4fv(p.lightViewProj, 1, GL_FALSE, glm::value_ptr(*lightViewProj));
      gl.Uniform1i(p.shadowMap, 1);
    }
    Run(p, viewProj, pass);
  }
  if (lightViewProj) {
    gl.ActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, 0);
    gl.ActiveTexture(GL_TEXTURE0);
  }
  glBindTexture(GL_TEXTURE_2D, 0);
}

// Draws one half of the casters into the shadow map bound by the caller: the kept still props, or
// all the others. Still casters were picked with the light matrix given to Collect, so a different
// one here could miss some.
void ModelDrawer::DrawDepth(const glm::mat4& lightViewProj, bool kept) {
  if (calls_.empty()) return;
  gl_->UseProgram(depth_.id);
  Run(depth_, lightViewProj, kept ? Pass::KeptDepth : Pass::Depth);
}

}  // namespace window
