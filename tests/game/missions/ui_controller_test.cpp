/*
 * Checks the in-game panels: when they pause and resume the game, which sounds they play, where
 * their buttons lead and when their timers fire. Each test starts from the gameplay scene with its
 * first objective panel already confirmed, so game time runs at normal speed. Most timers count
 * game time and stand still during a pause, but the wait that enables an objective's OK has to
 * finish even when the game is already paused. Much of the checking is about timers that outlive
 * the panel or warning that started them.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/media/Media.h"
#include "tests/game/missions/MissionsFixture.h"

namespace {

using game::UiController;
using missions_test::kFrame;
using missions_test::MissionsWorld;

class InGameUi : public MissionsWorld {
 public:
  // The gameplay scene with its first objective panel confirmed.
  UiController& Play() {
    Load("GamePlay");
    // The OK button is enabled after 1.1 s, so this waits slightly longer.
    Seconds(1.2);
    // EXPECT_TRUE, because ASSERT_TRUE needs a function that returns nothing and this one returns
    // the controller.
    EXPECT_TRUE(Click("UI/Objective/Ok"));
    return Comp<UiController>("UI");
  }
  bool OkEnabled() { return Comp<eng::Button>("UI/Objective/Ok").interactable; }
};

TEST_F(InGameUi, ObjectivePanelPausesAfterOnePointOneSecondsUntilOk) {
  auto& ui = Play();
  EXPECT_EQ(world->timeScale(), 1.0);
  ui.ShowObjectivePanel("Find the key");
  EXPECT_EQ(Comp<eng::Label>("UI/Objective/Text").text, "Find the key");
  EXPECT_EQ(Comp<eng::AudioSource>("Sounds/Effects").clip, "scream");
  EXPECT_TRUE(Active("UI/Objective"));
  // One frame before the limit the button must still refuse a click and time must still run; the
  // next frame enables it and pauses the game together.
  Seconds(1.1 - kFrame);
  EXPECT_FALSE(OkEnabled());
  EXPECT_FALSE(Click("UI/Objective/Ok"));
  EXPECT_EQ(world->timeScale(), 1.0);
  Frames(1);
  EXPECT_TRUE(OkEnabled());
  EXPECT_EQ(world->timeScale(), 0.0);
  ASSERT_TRUE(Click("UI/Objective/Ok"));
  EXPECT_FALSE(Active("UI/Objective"));
  EXPECT_EQ(world->timeScale(), 1.0);
  EXPECT_EQ(Comp<eng::AudioSource>("Sounds/Effects").clip, "click");
}

TEST_F(InGameUi, ASecondPanelBeforeOkNeverLeavesTheGamePausedWithoutOne) {
  auto& ui = Play();
  // Shown again while the first wait runs.
  ui.ShowObjectivePanel("First");
  Seconds(0.5);
  ui.ShowObjectivePanel("Second");
  // Now 1.2 s after the first panel but only 0.7 s after the second. Had the first wait survived,
  // OK would be enabled by now.
  Seconds(0.7);
  EXPECT_FALSE(OkEnabled());  // the wait started again with the second panel
  Seconds(0.5);
  EXPECT_TRUE(OkEnabled());
  EXPECT_EQ(Comp<eng::Label>("UI/Objective/Text").text, "Second");
  ASSERT_TRUE(Click("UI/Objective/Ok"));
  // Long enough for any leftover wait to pause the game again with no panel to end it.
  Seconds(2);
  EXPECT_EQ(world->timeScale(), 1.0);

  // Shown again while already paused: OK comes back 1.1 s of real time later.
  ui.ShowObjectivePanel("Third");
  Seconds(1.2);
  ASSERT_EQ(world->timeScale(), 0.0);
  ui.ShowObjectivePanel("Fourth");
  EXPECT_FALSE(OkEnabled());
  // Time scale is 0 here, so a wait counted in game time would never end and OK would stay
  // disabled.
  Seconds(1.2);
  EXPECT_TRUE(OkEnabled());
  ASSERT_TRUE(Click("UI/Objective/Ok"));
  Seconds(3);
  EXPECT_EQ(world->timeScale(), 1.0);
  EXPECT_FALSE(Active("UI/Objective"));
}

TEST_F(InGameUi, LeavingButtonsLoadAtNormalSpeed) {
  struct Case {
    const char* open;  // a button that shows the panel, or empty
    const char* button;
    const char* scene;
  };
  const Case cases[] = {{"UI/Pause", "UI/Paused/Home", "MainMenu"},
                        {"UI/Pause", "UI/Paused/Restart", "GamePlay"},
                        {"", "UI/Complete/Next", "GamePlay"},
                        {"", "UI/Complete/Home", "MainMenu"},
                        {"", "UI/GameOver/Restart", "GamePlay"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    Fresh();
    auto& ui = Play();
    if (*c.open) {
      ASSERT_TRUE(Click(c.open));
      EXPECT_EQ(world->timeScale(), 0.0);
      EXPECT_TRUE(Active("UI/Paused"));
    } else {
      ui.ShowGameCompletePanel();
      ui.ShowGameOverPanael(true);
      // These buttons are reached without a pause, so the scale is lowered by hand to prove that
      // leaving restores it.
      world->SetTimeScale(0.001);
    }
    ASSERT_TRUE(Click(c.button));
    EXPECT_EQ(world->timeScale(), 1.0);
    // The click only asks for the scene; it is active a frame later. The scale is already back to
    // 1 before that.
    Frames(1);
    EXPECT_EQ(world->activeSceneName(), c.scene);
  }
}

TEST_F(InGameUi, ResumeAndTheOutcomePanelsSounds) {
  auto& ui = Play();
  ASSERT_TRUE(Click("UI/Pause"));
  ASSERT_TRUE(Click("UI/Paused/Resume"));
  EXPECT_FALSE(Active("UI/Paused"));
  EXPECT_EQ(world->timeScale(), 1.0);
  auto& effects = Comp<eng::AudioSource>("Sounds/Effects");
  ui.ShowGameOverPanael(true);
  EXPECT_TRUE(Active("UI/GameOver"));
  // Counted after the panel was shown, so the one extra play below comes from hiding it.
  const int plays = effects.playCount;
  ui.ShowGameOverPanael(false);
  EXPECT_FALSE(Active("UI/GameOver"));
  EXPECT_EQ(effects.clip, "game_over");
  EXPECT_EQ(effects.playCount, plays + 1);
  ui.ShowRateUsPanael(true);
  EXPECT_TRUE(Active("UI/RateUs"));
  EXPECT_EQ(effects.clip, "scream");
  ui.ShowRateUsPanael(false);
  EXPECT_FALSE(Active("UI/RateUs"));
}

TEST_F(InGameUi, FaderHidesAfterOneSecondQuickAndTwoSecondsNormal) {
  auto& ui = Play();
  auto& fader = Comp<eng::Animator>("UI/Fader");
  struct Case {
    bool quick;
    double hideAfter;
    float speed;
  };
  // The quick fade runs the animation at twice the speed and hides in half the time: speed 2 for 1
  // s against speed 1 for 2 s.
  for (const Case c : {Case{true, 1.0, 2.0f}, Case{false, 2.0, 1.0f}}) {
    SCOPED_TRACE(c.hideAfter);
    Seconds(2.5);  // any earlier fade is over
    ASSERT_FALSE(Active("UI/Fader"));
    if (c.quick)
      ui.QuickFadeIn();
    else
      ui.FadeIn();
    EXPECT_TRUE(Active("UI/Fader"));
    EXPECT_FLOAT_EQ(fader.speed, c.speed);
    Seconds(c.hideAfter - kFrame);
    EXPECT_TRUE(Active("UI/Fader"));
    Frames(1);
    EXPECT_FALSE(Active("UI/Fader"));
  }
}

TEST_F(InGameUi, TheFirstWarningsHideRemovesASecondOneEarly) {
  auto& ui = Play();
  ui.ShowWarning("Careful");
  Seconds(2);
  ui.ShowWarning("Watch out");
  EXPECT_EQ(Comp<eng::Label>("UI/Warning").text, "Watch out");
  // Three seconds after the first warning and one after the second. The first one's hide comes due
  // and takes the second away with it.
  Seconds(1);
  EXPECT_FALSE(Active("UI/Warning"));
  Seconds(2);
  EXPECT_FALSE(Active("UI/Warning"));
}

TEST_F(InGameUi, AdsAskedOneSecondAfterAnOutcomePanelOnlyWhileItIsUp) {
  auto& ui = Play();
  Frames(2);
  // The scene may already have shown ads, so the checks count from here.
  const int before = Sdk().shownCount;
  ui.ShowGameCompletePanel();
  Seconds(1.05);
  EXPECT_EQ(Sdk().shownCount, before + 1);
  Sdk().CloseAd();
  ui.ShowGameOverPanael(true);
  ui.ShowGameOverPanael(false);
  // With both outcome panels put away before the second is up, the pending calls must show no ad.
  Obj("UI/Complete").SetActive(false);
  Seconds(1.05);
  EXPECT_EQ(Sdk().shownCount, before + 1);
  // A pause's call comes due only after resuming, when the panel is gone.
  ASSERT_TRUE(Click("UI/Pause"));
  // This wait passes in real time only and does not bring the call closer. It comes due after the
  // resume, when the panel is down, so the count stays the same.
  Seconds(2);
  ASSERT_TRUE(Click("UI/Paused/Resume"));
  Seconds(1.05);
  EXPECT_EQ(Sdk().shownCount, before + 1);
}

TEST_F(InGameUi, InitWiresOnceAndHidesTheControls) {
  auto& ui = Play();
  EXPECT_FALSE(Active("UI/Controls"));
  // The controls are already off, so they are switched on to make the hiding by Init visible.
  Obj("UI/Controls").SetActive(true);
  ui.Init();
  EXPECT_FALSE(Active("UI/Controls"));
  ASSERT_TRUE(Click("UI/Pause"));
  auto& effects = Comp<eng::AudioSource>("Sounds/Effects");
  // Taken after the pause click, so only the resume counts. Handlers wired twice would play the
  // click twice.
  const int plays = effects.playCount;
  ASSERT_TRUE(Click("UI/Paused/Resume"));
  EXPECT_EQ(effects.playCount, plays + 1);  // one handler, one click
}

}  // namespace
