#include "player/window/FrameClock.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

namespace {

constexpr double kStep = 1.0 / 60.0;

long long StepsOver(window::FrameClock& clock, double frame, int frames) {
  long long steps = 0;
  for (int i = 0; i < frames; ++i) steps += clock.Due(frame);
  return steps;
}

// Game time follows the clock at any display rate: one second of frames is one second of steps.
TEST(FrameClock, OneSecondOfFramesIsOneSecondOfSteps) {
  struct Case {
    double hz;
    long long steps;  // over one second
  };
  for (Case c : std::vector<Case>{{60, 60}, {30, 60}, {20, 60}, {120, 60}, {144, 60}, {75, 60}}) {
    window::FrameClock clock(kStep);
    const long long steps = StepsOver(clock, 1.0 / c.hz, static_cast<int>(std::lround(c.hz)));
    EXPECT_NEAR(static_cast<double>(steps), static_cast<double>(c.steps), 1.0) << c.hz << " Hz";
  }
}

// A 60 Hz display's frames, measured a little long or short, are one step each, never 0 then 2.
TEST(FrameClock, JitterAroundTheStepGivesOneStepAFrame) {
  window::FrameClock clock(kStep);
  for (int i = 0; i < 600; ++i) {
    const double jitter = (i % 3 == 0 ? 0.0006 : -0.0004) * (i % 2 ? 1 : -1);
    ASSERT_EQ(clock.Due(kStep + jitter), 1) << "frame " << i;
  }
}

// A loop that waits for the next step itself returns from each wait a little late. Its clock
// owes that lateness, so the next wait is shorter and the steps stay on their grid; rounding it
// away as display jitter would move every later step by it, and game time would fall behind.
TEST(FrameClock, SelfPacedLoopMakesUpLateWaits) {
  std::mt19937 random(24);
  std::uniform_real_distribution<double> late(0.0, 0.0008);  // within the rounding's reach
  window::FrameClock clock(kStep);
  clock.SetSelfPaced(true);
  double wall = 0.0;
  constexpr int kFrames = 600;
  for (int i = 0; i < kFrames; ++i) {
    const double frame = clock.UntilNext() + late(random);
    wall += frame;
    ASSERT_EQ(clock.Due(frame), 1) << "frame " << i;
  }
  EXPECT_NEAR(kFrames * kStep, wall, kStep);
}

// Frames of random length (5 to 120 ms, a throttled phone) keep game time within 1 % of the
// real time they took.
TEST(FrameClock, UnevenFramesKeepGameTimeWithTheClock) {
  std::mt19937 random(27);
  std::uniform_real_distribution<double> length(0.005, 0.120);
  window::FrameClock clock(kStep);
  double wall = 0.0;
  long long steps = 0;
  for (int i = 0; i < 2000; ++i) {
    const double frame = length(random);
    wall += frame;
    steps += clock.Due(frame);
  }
  EXPECT_NEAR(static_cast<double>(steps) * kStep / wall, 1.0, 0.01);
}

// Frames longer than the catch-up run the bounded number of steps and the game slows; a gap
// past the longest frame is a pause; a clock that goes back runs nothing.
TEST(FrameClock, CatchUpIsBoundedAndGapsArePauses) {
  const int cap = static_cast<int>(window::FrameClock::kMaxCatchUp / kStep);
  window::FrameClock clock(kStep);
  EXPECT_EQ(clock.Due(0.5), cap);
  EXPECT_EQ(clock.Due(0.5), cap);  // the excess is not owed to the next frame
  EXPECT_EQ(clock.Due(kStep), 1);
  EXPECT_EQ(clock.Due(30.0), 1);  // the page came back after half a minute hidden
  EXPECT_EQ(clock.Due(kStep), 1);
  EXPECT_EQ(clock.Due(-0.5), 0);
  EXPECT_EQ(clock.Due(std::numeric_limits<double>::quiet_NaN()), 0);
  EXPECT_EQ(clock.Due(kStep), 1);
}

}  // namespace
