// Walls marked as cutaway in the scene (MeshRenderer's `cutaway`) that stand between the eye and
// the player are drawn cut down to a low stub, so a camera outside a room still shows who walks in
// it while the room's outline stays on the floor. Drawing only: colliders and transforms stay.
#pragma once

#include <glm/glm.hpp>

namespace window {

class Cutaway {
 public:
  // Sight lines from `eye` to the player standing at `feet`, `height` tall; without a player
  // nothing is cut.
  void Aim(const glm::vec3& eye, const glm::vec3& feet, float height);
  void Clear() { aimed_ = false; }

  // Whether the unit cube drawn by `box` (-0.5..0.5 on each local axis) blocks a sight line to
  // the player's feet, middle or head, or comes within a body's width of one.
  bool Hides(const glm::mat4& box) const;
  // `box` as drawn: unchanged, or cut to a stub of its lower part when it hides the player.
  glm::mat4 Drawn(const glm::mat4& box) const;

  static constexpr float kStub = 0.15f;     // metres of a cut wall left standing
  static constexpr float kMargin = 0.3f;    // half a body's width around each sight line
  static constexpr float kClearing = 0.4f;  // the last stretch before the player: a wall behind
                                            // them that they touch stays whole

 private:
  bool aimed_ = false;
  glm::vec3 eye_{0.0f}, feet_{0.0f};
  float height_ = 0.0f;
};

}  // namespace window
