#include "player/window/ViewFit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <glm/glm.hpp>
#include <vector>

namespace {

float Across(float vertical, float aspect) {
  return glm::degrees(2.0f * std::atan(std::tan(glm::radians(vertical) * 0.5f) * aspect));
}

// Landscape and square screens draw with the camera's own angle; an upright phone widens until
// it keeps the least angle across, and no further.
TEST(ViewFit, UprightScreensKeepTheLeastAngleAcross) {
  struct Case {
    float width, height, vertical;
    bool widened;
  };
  for (Case c : std::vector<Case>{{1280, 720, 60, false},
                                  {844, 390, 60, false},
                                  {720, 720, 60, false},
                                  {390, 844, 60, true},
                                  {390, 844, 100, false},  // already wide enough
                                  {600, 800, 40, true}}) {
    const float aspect = c.width / c.height;
    const float fitted = window::FitFieldOfView(c.vertical, aspect);
    if (c.widened) {
      EXPECT_GT(fitted, c.vertical) << c.width << "x" << c.height;
      EXPECT_NEAR(Across(fitted, aspect), window::kLeastAcross, 0.01f)
          << c.width << "x" << c.height;
    } else {
      EXPECT_EQ(fitted, c.vertical) << c.width << "x" << c.height;
    }
  }
  // A degenerate target keeps the camera's angle; a sliver stays below a straight angle.
  EXPECT_EQ(window::FitFieldOfView(60, 0), 60);
  EXPECT_LE(window::FitFieldOfView(60, 0.01f), 120.0f);
}

}  // namespace
