/*
 * Steps a level through its objectives and checks the fade that hides each change. Progress rises
 * at once, but the objects of the old and new objective are swapped only when the fade covers the
 * screen fully, after which it clears and goes idle. Kills feed the same path: the last one needed
 * calls for the next objective, and kills during other objectives do nothing. The hint texts run
 * on timers of their own, apart from the fade.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/Ui.h"
#include "tests/game/missions/MissionsFixture.h"

namespace {

using game::ObjectiveHandler_SG4;
using missions_test::kFrame;
using missions_test::MissionsWorld;

class ObjectiveDisplay : public MissionsWorld {
 public:
  // The level index is a static that outlives a scene and a test, so it is written on each call, 0
  // included, and before the load. The mechanism is then started by hand.
  ObjectiveHandler_SG4& Begin(int level = 0) {
    game::GlobalScripts::CurrLevelIndex = level;
    Load("Objectives");
    auto& display = Comp<ObjectiveHandler_SG4>("Display");
    display.InitObjeiveMech();
    return display;
  }
  float Alpha() { return Comp<eng::Image>("Fade").color.w; }
  // Runs frames until the fade is back to idle.
  void FadeThrough() {
    // The limit of 300 frames keeps a fade that never ends from hanging the run. Reaching it
    // reports nothing, so callers check the state themselves.
    for (int i = 0; i < 300 && Comp<ObjectiveHandler_SG4>("Display").fading; ++i) Frames(1);
  }
};

TEST_F(ObjectiveDisplay, FourKillsMoveOnAndLaterKillsCountNothing) {
  auto& display = Begin();
  EXPECT_TRUE(display.Started);
  EXPECT_EQ(display.Enemies, 4);
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(Active("World/Enemy" + std::to_string(i)));
  // Three kills bring the count from 4 to 1 without a fade; the fourth moves on.
  for (int i = 0; i < 3; ++i) display.EnemyKilled();
  EXPECT_EQ(display.Enemies, 1);
  EXPECT_FALSE(display.fading);
  display.EnemyKilled();
  EXPECT_EQ(display.Progress, 1);
  EXPECT_TRUE(display.fading && display.fadeIn);
  EXPECT_TRUE(Active("Fade"));
  EXPECT_TRUE(Logged("Current 1"));
  FadeThrough();
  display.EnemyKilled();  // the current objective is not a Kill objective
  EXPECT_EQ(display.Progress, 1);
  EXPECT_FALSE(display.fading);
}

TEST_F(ObjectiveDisplay, TheSwapHappensAtFullCoverAndKeepsObjectsNotDisabledOnNext) {
  auto& display = Begin();
  display.Progressed();
  // Covering: about a second of game time from alpha 0, nothing swapped yet.
  Seconds(0.9);
  EXPECT_GT(Alpha(), 0.8f);
  EXPECT_TRUE(display.fadeIn);
  EXPECT_TRUE(Active("World/Enemy0"));
  EXPECT_FALSE(Active("World/Flag"));
  // Brings the total to 1.1 s, just past full cover, so the swap is done and the clearing has
  // begun.
  Seconds(0.2);
  EXPECT_FALSE(display.fadeIn);
  EXPECT_TRUE(display.fadeOut);
  EXPECT_FALSE(Active("World/Enemy0"));
  EXPECT_FALSE(Active("World/Enemy1"));
  EXPECT_TRUE(Active("World/Enemy2"));  // DisableOnNext false
  EXPECT_FALSE(Active("World/Enemy3"));
  EXPECT_TRUE(Active("World/Flag"));
  EXPECT_TRUE(Active("Fade"));
  FadeThrough();
  EXPECT_FALSE(Active("Fade"));
  EXPECT_LE(Alpha(), 0.0f);
  EXPECT_FALSE(display.fadeIn || display.fadeOut);
}

TEST_F(ObjectiveDisplay, AProgressDuringTheClearingCoversAgainFromTheCurrentAlpha) {
  auto& display = Begin();
  display.Progressed();
  // About one second to cover and half a second of clearing leave alpha near 0.5. The wide bounds
  // below allow for frame rounding.
  Seconds(1.5);  // covered, swapped, half cleared
  ASSERT_TRUE(display.fadeOut);
  const float alpha = Alpha();
  ASSERT_GT(alpha, 0.2f);
  ASSERT_LT(alpha, 0.8f);
  display.Progressed();
  EXPECT_TRUE(display.fadeIn);
  EXPECT_FALSE(display.fadeOut);
  Frames(1);
  // Alpha has to rise from where it was; a cover started again from 0 would be lower here.
  EXPECT_GT(Alpha(), alpha);
  EXPECT_TRUE(Active("World/Flag"));
  EXPECT_FALSE(Active("World/Hostage"));
  FadeThrough();
  // The swap used the objective current then (2) and the one before it (1).
  EXPECT_FALSE(Active("World/Flag"));
  EXPECT_TRUE(Active("World/Hostage"));
  EXPECT_TRUE(Active("World/Enemy2"));
  // After the last objective only the count rises.
  display.Progressed();
  // The level has three objectives, 0 to 2, so a count of 3 is past the end and there is nothing
  // left to fade to.
  EXPECT_EQ(display.Progress, 3);
  EXPECT_FALSE(display.fading);
  EXPECT_FALSE(Active("Fade"));
}

TEST_F(ObjectiveDisplay, AKillObjectiveWithoutObjectsMovesOnAtTheFirstKill) {
  auto& display = Begin(1);
  EXPECT_EQ(display.currentLevel, 1);
  EXPECT_EQ(display.Enemies, 0);
  display.EnemyKilled();
  EXPECT_EQ(display.Progress, 1);
  EXPECT_TRUE(display.fading);
  EXPECT_FALSE(Logged("Current "));  // only level 0 writes it
  FadeThrough();
  EXPECT_TRUE(Active("World/Flag"));
}

TEST_F(ObjectiveDisplay, TheFadeHaltsWhileGameTimeStands) {
  auto& display = Begin();
  display.Progressed();
  Seconds(0.5);
  const float alpha = Alpha();
  world->SetTimeScale(0.0);
  // These two seconds pass in real time only. At a time scale of 0 the fade gets no game time and
  // alpha must not move.
  Seconds(2);
  EXPECT_FLOAT_EQ(Alpha(), alpha);
  EXPECT_TRUE(display.fadeIn);
}

TEST_F(ObjectiveDisplay, HighlightedTextTimings) {
  auto& display = Begin();
  // This call's text would show after 3 s, the next call's after 0.1 s. The second one wins: its
  // text is up from 0.1 s to 5 s, and the first neither replaces the words nor brings the hint
  // back.
  display.checklastobjective("Checkpoint");
  display.settextontext("Hint");
  EXPECT_EQ(Comp<eng::Label>("Hint/Text").text, "Hint");
  Seconds(0.1 - kFrame);
  EXPECT_FALSE(Active("Hint"));
  Frames(1);
  EXPECT_TRUE(Active("Hint"));
  Seconds(3.0);
  EXPECT_TRUE(Active("Hint"));  // the first call's show changes nothing
  // 0.1 s and 3.0 s have passed, so this wait ends one frame before the hide at 5 s.
  Seconds(5.0 - 3.1 - kFrame);
  EXPECT_TRUE(Active("Hint"));
  Frames(1);
  EXPECT_FALSE(Active("Hint"));
  Seconds(10.1);
  EXPECT_FALSE(Active("Hint"));
  EXPECT_EQ(Comp<eng::Label>("Hint/Text").text, "Hint");

  display.settextontext("");
  EXPECT_EQ(Comp<eng::Label>("Hint/Text").text, "");
  display.checklastobjective("Last");
  Seconds(3.0);
  EXPECT_TRUE(Active("Hint"));
  Seconds(12.0);
  EXPECT_FALSE(Active("Hint"));
}

TEST_F(ObjectiveDisplay, ALevelWithoutRecordsChangesNothing) {
  auto& display = Begin(5);
  EXPECT_TRUE(Logged("ObjectiveHandler_SG4 on 'Display': field 'AllObjectives' has no entry 5"));
  // With no record for level 5 the display never starts, and the calls below must leave count,
  // fade and objects alone.
  EXPECT_FALSE(display.Started);
  display.Progressed();
  display.EnemyKilled();
  display.OutOfViewProcess();
  EXPECT_EQ(display.Progress, 0);
  EXPECT_FALSE(display.fading);
  EXPECT_FALSE(Active("World/Enemy0"));
}

}  // namespace
