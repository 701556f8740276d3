#include "player/window/Cutaway.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>
#include <string>
#include <vector>

namespace {

// A box as a scene object draws it: placed, turned round the up axis, scaled.
glm::mat4 Box(glm::vec3 at, glm::vec3 size, float yaw = 0.0f) {
  return glm::scale(
      glm::rotate(glm::translate(glm::mat4(1.0f), at), glm::radians(yaw), glm::vec3(0, 1, 0)),
      size);
}

// A room like the first level's: the player 2 m inside the front wall, the chase eye 6 m behind
// and 3 m up, outside the room.
const glm::vec3 kEye(0.0f, 3.0f, -4.0f), kFeet(0.0f, 0.0f, 2.0f);

TEST(Cutaway, CutsWhatStandsBetweenTheEyeAndThePlayer) {
  struct Case {
    std::string name;
    glm::mat4 box;
    bool cut;
  };
  const std::vector<Case> cases = {
      {"front wall between", Box({0, 0.6f, 0}, {10, 1.2f, 0.2f}), true},
      {"the same wall turned from lying along z", Box({0, 0.6f, 0}, {0.2f, 1.2f, 10}, 90), true},
      {"back wall beyond the player", Box({0, 0.6f, 7}, {10, 1.2f, 0.2f}), false},
      {"side wall along the view", Box({5, 0.6f, 8}, {0.2f, 1.2f, 16}), false},
      {"wall the player stands against", Box({0, 0.6f, 2.3f}, {10, 1.2f, 0.2f}), false},
      {"kerb below every sight line", Box({0, 0.05f, -3.5f}, {10, 0.1f, 0.2f}), false},
      {"beam across the head's line only", Box({0, 1.8f, 1}, {4, 0.3f, 0.2f}), true},
      {"post a body's width beside the line", Box({0.4f, 1, 0}, {0.2f, 2, 0.2f}), true},
      {"post well beside the line", Box({1.5f, 1, 0}, {0.2f, 2, 0.2f}), false},
      {"wall behind the eye", Box({0, 1.5f, -6}, {10, 3, 0.2f}), false},
  };
  window::Cutaway cutaway;
  cutaway.Aim(kEye, kFeet, 1.6f);
  for (const Case& c : cases) EXPECT_EQ(cutaway.Hides(c.box), c.cut) << c.name;

  // With no player to show nothing is cut.
  cutaway.Clear();
  for (const Case& c : cases) EXPECT_FALSE(cutaway.Hides(c.box)) << c.name;
}

// A cut wall keeps its foot and its length: only a low stub of it is drawn.
TEST(Cutaway, CutWallStandsAsALowStubOnItsFoot) {
  window::Cutaway cutaway;
  cutaway.Aim(kEye, kFeet, 1.6f);
  const glm::mat4 front = Box({0, 0.6f, 0}, {10, 1.2f, 0.2f}, 90);
  const glm::mat4 cut = cutaway.Drawn(front);
  const glm::vec3 bottom(cut * glm::vec4(0, -0.5f, 0, 1)), top(cut * glm::vec4(0, 0.5f, 0, 1));
  EXPECT_NEAR(bottom.y, 0.0f, 1e-5f);
  EXPECT_NEAR(top.y, window::Cutaway::kStub, 1e-5f);
  for (int axis : {0, 2})
    EXPECT_NEAR(glm::length(glm::vec3(cut[axis])), glm::length(glm::vec3(front[axis])), 1e-5f);

  const glm::mat4 back = Box({0, 0.6f, 7}, {10, 1.2f, 0.2f});
  EXPECT_EQ(cutaway.Drawn(back), back);
}

}  // namespace
