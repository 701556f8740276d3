// Poses of a model's nodes: clips sampled at a time, blended, and turned into model-space
// matrices and skinning palettes. Pure functions of their inputs, so every run (headless or
// drawn) computes the same pose for the same game time.
#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <vector>

#include "engine/media/Model.h"

namespace eng {

struct NodePose {
  glm::vec3 translation{0.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 scale{1.0f};
};

// The nodes' own transforms at rest.
void RestPose(const Model& model, std::vector<NodePose>& pose);

// Overwrites the channels the clip animates at `time` (seconds, clamped to the clip); marks the
// nodes it touched in `touched` when given (sized to the nodes).
void SampleClip(const ModelClip& clip, float time, std::vector<NodePose>& pose,
                std::vector<std::uint8_t>* touched = nullptr);

// a towards b by t in [0, 1] for every node whose mask entry is set (all when the mask is empty).
void BlendPose(std::vector<NodePose>& a, const std::vector<NodePose>& b, float t,
               const std::vector<std::uint8_t>& mask = {});

// Model-space matrices, parents before children.
void PoseMatrices(const Model& model, const std::vector<NodePose>& pose,
                  std::vector<glm::mat4>& out);

// The skin's joint matrices: joint model matrix times its inverse bind matrix, then brought into
// the skinned node's space.
void SkinPalette(const Model& model, int node, const std::vector<glm::mat4>& matrices,
                 std::vector<glm::mat4>& out);

// Where one vertex of a primitive goes under a palette (the skinning the GPU does, for tests and
// bounds).
glm::vec3 SkinVertex(const ModelPrimitive& p, std::size_t vertex,
                     const std::vector<glm::mat4>& palette);

glm::mat4 PoseMatrix(const NodePose& p);

}  // namespace eng
