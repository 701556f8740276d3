// A model asset: meshes, materials, textures, the node tree, skins and animation clips read from a
// binary glTF 2.0 file (.glb), checked whole before anything uses it. The file is untrusted: every
// index, count and range is validated here, so the rest of the runtime and the renderer index the
// arrays below without checking again.
#pragma once

#include <cstddef>
#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string>
#include <vector>

namespace eng {

struct ModelLimits {
  std::size_t maxFileBytes = 64u << 20;
  std::size_t maxJsonBytes = 4u << 20;
  int maxJsonDepth = 64;
  std::size_t maxJsonValues = 250000;
  std::size_t maxEntries = 16384;       // of any one top-level list (nodes, accessors, ...)
  std::size_t maxVertices = 1u << 20;   // of one primitive
  std::size_t maxIndices = 3u << 20;    // of one primitive
  std::size_t maxKeyframes = 1u << 20;  // of one sampler
  int maxImageSide = 4096;
  std::size_t maxJoints = 256;  // of one skin; the renderer's palette is sized to this
};

struct ModelTreeNode {
  std::string name;
  int parent = -1;
  std::vector<int> children;
  glm::vec3 translation{0.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 scale{1.0f};
  int mesh = -1;
  int skin = -1;
};

struct ModelPrimitive {
  std::vector<glm::vec3> positions;
  std::vector<glm::vec3> normals;      // empty, or one per position
  std::vector<glm::vec2> uvs;          // empty, or one per position
  std::vector<glm::u8vec4> joints;     // empty, or one per position: indexes into the skin
  std::vector<glm::vec4> weights;      // with joints, summing to 1
  std::vector<std::uint32_t> indices;  // triangles; each below positions.size()
  int material = -1;
  glm::vec3 min{0.0f}, max{0.0f};  // bounds of the positions
};

struct ModelMesh {
  std::string name;
  std::vector<ModelPrimitive> primitives;
};

struct ModelImage {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgba;  // width * height * 4; empty when loaded without pixels
};

struct ModelMaterial {
  std::string name;
  glm::vec4 baseColor{1.0f};
  float roughness = 1.0f;
  int image = -1;  // base colour texture
};

struct ModelSkin {
  std::vector<int> joints;             // node indexes
  std::vector<glm::mat4> inverseBind;  // one per joint
};

enum class ChannelPath : std::uint8_t { Translation, Rotation, Scale };
enum class Interpolation : std::uint8_t { Step, Linear, CubicSpline };

struct ModelChannel {
  int node = 0;
  ChannelPath path = ChannelPath::Translation;
  Interpolation interpolation = Interpolation::Linear;
  std::vector<float> times;       // non-decreasing, finite, from 0 or later
  std::vector<glm::vec4> values;  // per key (three per key for cubic spline: in, value, out)
};

struct ModelClip {
  std::string name;
  float length = 0.0f;  // the last key time of any channel
  std::vector<ModelChannel> channels;
};

struct Model {
  std::string path;  // as the scene named it
  std::vector<ModelTreeNode> nodes;
  std::vector<int> roots;  // the scene's root nodes, in order
  std::vector<ModelMesh> meshes;
  std::vector<ModelMaterial> materials;
  std::vector<ModelImage> images;
  std::vector<ModelSkin> skins;
  std::vector<ModelClip> clips;
  glm::vec3 min{0.0f}, max{0.0f};  // bounds of the rest pose in model space
  bool geometry = false;           // vertices and pixels were kept (not a headless load)

  int FindNode(const std::string& name) const;
  int FindClip(const std::string& name) const;
  // Node indexes, parents before children (every node is reached: the nodes form a forest).
  std::vector<int> order;
};

struct ModelLoadOptions {
  // Headless runs keep only what logic needs: the node tree, clips and bounds; no vertices and
  // no decoded pixels.
  bool geometry = true;
  ModelLimits limits;
};

// The parser alone on a .glb held in memory, pictures decoded, none of the checks and nothing
// kept: the baseline the benchmarks set the loader beside. False when it refuses the file.
bool ParseGlbOnly(const std::uint8_t* bytes, std::size_t size);

// Reads a PNG or JPEG picture held in memory: its size, checked against `maxSide`, and with
// `pixels` its pixels as RGBA. Returns the error, empty on success. Models' textures and the UI's
// pictures go through this one decoder.
std::string DecodePicture(const std::uint8_t* bytes, std::size_t size, int maxSide, bool pixels,
                          ModelImage& out);

// Reads a .glb held in memory. Returns the error (without the file name), empty on success.
std::string LoadModel(const std::uint8_t* bytes, std::size_t size, const ModelLoadOptions& options,
                      Model& out);

}  // namespace eng
