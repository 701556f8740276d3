#include "player/window/RenderBudget.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

constexpr double kStep = 1.0 / 60.0;

// Runs `frames` frames whose length the budget's state decides; counts the density's changes.
int Frames(window::RenderBudget& budget, int frames,
           const std::function<double(const window::RenderBudget&)>& length) {
  int changes = 0;
  for (int i = 0; i < frames; ++i) {
    const float before = budget.density();
    budget.Frame(length(budget), kStep);
    if (budget.density() != before) ++changes;
  }
  return changes;
}

// Long frames take the world to its floor before the canvas's density moves, then the density
// to its own floor and no lower; short frames bring the density back first, then the world.
TEST(RenderBudget, TheWorldGoesFirstAndComesBackLast) {
  window::RenderBudget budget;
  budget.SetDensity(2.0f, 1.5f);
  EXPECT_EQ(budget.density(), 2.0f);
  bool densityBeforeWorld = false;
  Frames(budget, 600, [&](const window::RenderBudget& b) {
    densityBeforeWorld |= b.density() < 2.0f && b.world() > window::RenderBudget::kWorldFloor;
    return 2 * kStep;
  });
  EXPECT_FALSE(densityBeforeWorld);
  EXPECT_EQ(budget.world(), window::RenderBudget::kWorldFloor);
  EXPECT_EQ(budget.density(), 1.5f);

  bool worldBeforeDensity = false;
  Frames(budget, 6000, [&](const window::RenderBudget& b) {
    worldBeforeDensity |= b.world() > window::RenderBudget::kWorldFloor && b.density() < 2.0f;
    return kStep;
  });
  EXPECT_FALSE(worldBeforeDensity);
  EXPECT_EQ(budget.density(), 2.0f);
  EXPECT_EQ(budget.world(), 1.0f);
}

// The density stays within the screen's: a screen of one pixel a page pixel never goes lower,
// and a screen that changes (the page moved to another) clamps what the budget had.
TEST(RenderBudget, TheDensityStaysWithinTheScreens) {
  struct Case {
    float top, floor;
    float lowest;  // after long frames
  };
  for (Case c : {Case{1.0f, 1.5f, 1.0f}, Case{2.0f, 1.5f, 1.5f}, Case{1.75f, 1.5f, 1.5f},
                 Case{2.0f, 1.0f, 1.0f}}) {
    window::RenderBudget budget;
    budget.SetDensity(c.top, c.floor);
    Frames(budget, 1200, [](const window::RenderBudget&) { return 3 * kStep; });
    EXPECT_EQ(budget.density(), c.lowest) << c.top << " / " << c.floor;
  }
  window::RenderBudget budget;
  budget.SetDensity(2.0f, 1.5f);
  budget.SetDensity(1.25f, 1.5f);
  EXPECT_EQ(budget.density(), 1.25f);
}

// A canvas whose frames run long only at its top density settles below it: each step up that
// fails again waits twice as long, so the canvas is not resized every few seconds.
TEST(RenderBudget, ABudgetAtItsEdgeSettles) {
  window::RenderBudget budget;
  budget.SetDensity(2.0f, 1.5f);
  const auto edge = [](const window::RenderBudget& b) {
    return b.density() > 1.75f ? 2 * kStep : kStep;
  };
  Frames(budget, 600, edge);  // down to the edge
  const int first = Frames(budget, 60 * 60, edge);
  const int later = Frames(budget, 60 * 60, edge);
  EXPECT_GT(first, 0);
  EXPECT_LE(first, 12);  // a step up and down four times a minute at most, the first minute
  EXPECT_LE(later, 2);
  EXPECT_LE(budget.density(), 2.0f);
}

}  // namespace
