/*
 * Plays the framework's gameplay scene from level choice to completion or death. The host picks
 * the level from SelectedLevel, shows its objective and, once the level is done, writes coins and
 * progress; the level's controller steps through its objectives in between. Delays are often
 * checked to the frame: the state is tested one frame before the time is up and again right after
 * it. Stored keys therefore have to be in place before the scene loads, and an objective has to be
 * confirmed before play goes on.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/media/Media.h"
#include "game/missions/DestroyObject.h"
#include "game/missions/LevelController.h"
#include "game/missions/ObjecttiveController.h"
#include "tests/game/missions/MissionsFixture.h"

namespace {

using game::GameManager;
using game::LevelController;
using missions_test::kFrame;
using missions_test::MissionsWorld;

class LevelHost : public MissionsWorld {
 public:
  // The selection is stored before the load because the host reads it while starting; changing the
  // key afterwards would not change the level that runs.
  GameManager& Start(int selected) {
    SetKey("SelectedLevel", selected);
    Load("GamePlay");
    return Comp<GameManager>("Host");
  }
  void ExpectOnlyLevel(int level) {
    for (int i = 0; i < 5; ++i)
      EXPECT_EQ(Active("Levels/Level" + std::to_string(i)), i == level) << i;
  }
  std::string ObjectiveText() { return Comp<eng::Label>("UI/Objective/Text").text; }
  // The objective panel must already be up, so after a later objective the caller waits for its
  // text first. A failed assertion here leaves only this helper, and the calling test carries on.
  void ConfirmObjective() {
    Seconds(1.2);
    ASSERT_TRUE(Click("UI/Objective/Ok"));
  }
  // Level 0 started, its first objective confirmed and its controller set going.
  LevelController& InitLevelZero() {
    Start(0);
    ConfirmObjective();
    auto& level = Comp<LevelController>("Levels/Level0");
    level.Init();
    return level;
  }
};

// The scene has levels 0 to 4. 5 and -2 lie just past the end and below the start, and both fall
// back to level 0 instead of leaving no level active.
TEST_F(LevelHost, StartsTheStoredLevelOrLevelZeroWhenItIsOutOfRange) {
  struct Case {
    int selected, played;
    const char* text;
  };
  const Case cases[] = {{3, 3, "Level three"}, {5, 0, "Open the gate"}, {-2, 0, "Open the gate"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.selected);
    Fresh();
    auto& host = Start(c.selected);
    EXPECT_EQ(host.currentLevel, c.played);
    ExpectOnlyLevel(c.played);
    EXPECT_EQ(host.currentLevelController.get(),
              &Comp<LevelController>("Levels/Level" + std::to_string(c.played)));
    EXPECT_TRUE(Active("UI/Objective"));
    EXPECT_EQ(ObjectiveText(), c.text);
    EXPECT_FALSE(Active("UI/Controls"));
  }
}

// Completing a level stores the next index as SelectedLevel and raises CompletedLevels to it only
// if that is more than before: level 3 with 3 completed gives 4, level 2 with 4 completed leaves
// 4. The last level is the exception and leaves 4 instead of making it 5. It still selects 5,
// which the next load treats as out of range.
TEST_F(LevelHost, CompletionPaysOncePerLoadAndProgressNeverGoesDown) {
  struct Case {
    const char* what;
    int selected, completed;  // stored before the scene loads
    int coins, completedAfter, selectedAfter;
  };
  const Case cases[] = {
      {"first completion of level 0", 0, 0, 500, 1, 1},
      {"level 2 below the progress", 2, 4, 500, 4, 3},
      {"the last level", 4, 4, 500, 4, 5},
      {"level 3 at the top of the progress", 3, 3, 500, 4, 4},
      {"fallback to level 0 keeps the progress", 5, 3, 500, 3, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Fresh();
    SetKey("CompletedLevels", c.completed);
    auto& host = Start(c.selected);
    host.LevelComplete();
    EXPECT_EQ(Key("Coins"), c.coins);
    EXPECT_EQ(Key("CompletedLevels"), c.completedAfter);
    EXPECT_EQ(Key("SelectedLevel"), c.selectedAfter);
    EXPECT_TRUE(host.isplayedOnce);
    // isplayedOnce is already set, so this call must change none of the three keys. Without that
    // guard the coins would come to 1000.
    host.LevelComplete();  // a second completion in the same load
    EXPECT_EQ(Key("Coins"), c.coins);
    EXPECT_EQ(Key("CompletedLevels"), c.completedAfter);
    EXPECT_EQ(Key("SelectedLevel"), c.selectedAfter);
  }
  // The next load pays again.
  Load("GamePlay");
  // The flag belongs to the loaded host and not to the store, so a new load can pay again: the 500
  // from the last row plus 500.
  Comp<GameManager>("Host").LevelComplete();
  EXPECT_EQ(Key("Coins"), 1000);
}

TEST_F(LevelHost, TheRateGateShowsTheRatePanelFromLevelOneUntilReviewed) {
  struct Case {
    int level, reviewed;
    bool rate;
  };
  // The rate panel needs both a level above 0 and no stored review. Each of the two rows without
  // it fails just one of these conditions.
  for (const Case c : {Case{0, 0, false}, Case{3, 0, true}, Case{1, 1, false}, Case{1, 0, true}}) {
    SCOPED_TRACE(testing::Message() << "level " << c.level << " reviewed " << c.reviewed);
    Fresh();
    SetKey("Reviewed", c.reviewed);
    Start(c.level).ShowLevelCompletePanel();
    EXPECT_EQ(Active("UI/RateUs"), c.rate);
    EXPECT_EQ(Active("UI/Complete"), !c.rate);
  }
}

TEST_F(LevelHost, NonTaskLevelsIgnoreObjectiveEvents) {
  Start(2);
  auto& level = Comp<LevelController>("Levels/Level2");
  // A value that Init or an objective event would disturb, so finding it unchanged shows that both
  // leave a level without tasks alone.
  level.currentObjective = 3;
  level.Init();
  level.CheckForObjectives();
  EXPECT_EQ(level.currentObjective, 3);
  EXPECT_FALSE(Logged("enabling next objective"));
}

TEST_F(LevelHost, ACutsceneObjectiveShowsNoTextAndTheNextShowsItsTextOneSecondLater) {
  auto& level = InitLevelZero();
  EXPECT_TRUE(Active("Levels/Level0/Gate/GateCutscene"));
  EXPECT_FALSE(Active("Levels/Level0/Lever"));
  // Longer than the one second after which an ordinary objective shows its text, so the panel
  // isn't merely late here: the cutscene objective never asks for it.
  Seconds(1.5);
  EXPECT_FALSE(Active("UI/Objective"));

  level.ObjectiveComplete();
  EXPECT_FALSE(Active("Levels/Level0/Gate"));
  EXPECT_TRUE(Active("Levels/Level0/Lever"));
  EXPECT_TRUE(Active("UI/Fader"));  // play starts with the fade
  Seconds(1.0 - kFrame);
  EXPECT_FALSE(Active("UI/Objective"));
  Frames(1);
  EXPECT_TRUE(Active("UI/Objective"));
  EXPECT_EQ(ObjectiveText(), "Pull the lever");

  // Past the last objective every objective object is off and nothing more happens.
  ConfirmObjective();
  level.ObjectiveComplete();
  // The level has two objectives, so the first call moves the index to 2, one past the last. The
  // second call must leave it there and not count on.
  level.ObjectiveComplete();
  EXPECT_EQ(level.currentObjective, 2);
  EXPECT_FALSE(Active("Levels/Level0/Gate"));
  EXPECT_FALSE(Active("Levels/Level0/Lever"));
}

TEST_F(LevelHost, ATaggedCutsceneHandsPlayBackAndIsGoneOneSecondLater) {
  auto& host = Start(1);
  ConfirmObjective();
  host.InitLevel();
  EXPECT_TRUE(Active("Levels/Level1/Intro"));
  EXPECT_TRUE(Active("UI/Fader"));  // the quick fade
  Frames(1);                        // the cutscene's start: its wait begins
  Seconds(3.0 - kFrame);
  // The quick fade has to be over by now. Otherwise the fader seen one frame later could be the
  // old one and would not prove that play was handed back.
  EXPECT_FALSE(Active("UI/Fader"));
  EXPECT_FALSE(Active("UI/Controls"));
  Frames(1);
  EXPECT_TRUE(Active("UI/Fader"));  // handed back: the fade in
  EXPECT_TRUE(Exists("Levels/Level1/Intro"));
  Seconds(1.0 - kFrame);
  EXPECT_TRUE(Exists("Levels/Level1/Intro"));
  Frames(1);
  EXPECT_FALSE(Exists("Levels/Level1/Intro"));
  EXPECT_TRUE(Active("UI/Controls"));  // ActivatePlayer, a second after the fade began
}

TEST_F(LevelHost, AnUntaggedTimedObjectGoesWithItsExtraWithoutTouchingTheHost) {
  Start(2);
  ConfirmObjective();
  // The fader and the controls are what the last checks look at, so the level's own use of them
  // has to be finished first.
  Seconds(2.5);  // the level's own fades are over
  eng::SceneObject& smoke = world->CreateObject("Smoke");
  eng::SceneObject& spark = world->CreateObject("Spark");
  auto& timed = smoke.AddComponent<game::DestroyObject>();
  timed.extraObject = spark.handle();
  // Handles can still be tested after their objects are gone and then read as false, whereas the
  // references above must not be used once the objects are destroyed.
  const eng::ObjectHandle smokeHandle = smoke.handle(), sparkHandle = spark.handle();
  Frames(1);  // its start
  // The object keeps its default lifetime of 5 s, counted from its start. One frame short of that
  // it is still there, and the next frame removes it together with its extra object.
  Seconds(5.0 - kFrame);
  EXPECT_TRUE(smokeHandle);
  Frames(1);
  EXPECT_FALSE(smokeHandle);
  EXPECT_FALSE(sparkHandle);
  EXPECT_FALSE(Active("UI/Fader"));
  EXPECT_FALSE(Active("UI/Controls"));
}

TEST_F(LevelHost, TheLeverOpensTheDoorAndCompletesTheLevel) {
  auto& level = InitLevelZero();
  level.ObjectiveComplete();
  Seconds(1.0);  // the objective's text comes a second later
  ConfirmObjective();
  // The lever sets off a chain: the handle moves at once, the door's animator is on by 1.2 s, and
  // the level is paid for by 3.2 s. The coin check in between shows that opening the door doesn't
  // complete the level by itself.
  Comp<game::ObjecttiveController>("Levels/Level0/Lever").LeverActivate();
  EXPECT_TRUE(Active("Levels/Level0/Lever/Handle"));
  EXPECT_TRUE(Comp<eng::Animator>("Levels/Level0/Lever/Handle").enabled());
  EXPECT_FALSE(Comp<eng::Animator>("Levels/Level0/Lever/Door").enabled());
  Seconds(1.2);
  EXPECT_TRUE(Comp<eng::Animator>("Levels/Level0/Lever/Door").enabled());
  EXPECT_EQ(Key("Coins"), 0);
  Seconds(2.0);
  EXPECT_EQ(Key("Coins"), 500);
  EXPECT_EQ(Key("CompletedLevels"), 1);
}

TEST_F(LevelHost, DeathAndRevive) {
  world->settings().Set("ads.profile", "all-ready");
  auto& host = Start(2);
  ConfirmObjective();
  host.PlayerDied();
  EXPECT_TRUE(Active("UI/GameOver"));
  Frames(2);

  // Without a pending reward the panel says the video is not loaded.
  host.CheckForRewardedVideo();
  EXPECT_EQ(ObjectiveText(), GameManager::kNotLoadedText);
  EXPECT_TRUE(Active("UI/GameOver"));
  // The message uses the same panel as the objectives, so it has to be confirmed like one before
  // the revive button is tried.
  ConfirmObjective();

  ASSERT_TRUE(Click("UI/GameOver/Revive"));
  Frames(1);
  // Asking for the video doesn't revive yet. The panel closes only after the finished video has
  // paid and the host has used up the reward, which is why Rewarded is back at 0 below.
  EXPECT_TRUE(Active("UI/GameOver"));
  Sdk().FinishVideo();
  Frames(2);
  EXPECT_EQ(Key("Coins"), 500);
  EXPECT_EQ(Key("Rewarded"), 0);
  EXPECT_FALSE(Active("UI/GameOver"));
  EXPECT_EQ(ObjectiveText(), GameManager::kRewardedText);
  EXPECT_TRUE(Active("UI/Controls"));

  // A skipped video pays nothing and revives nothing.
  host.PlayerDied();
  ASSERT_TRUE(Click("UI/GameOver/Revive"));
  // Closing the ad early ends it without a payout, so no reward becomes pending and the player
  // stays dead.
  Sdk().CloseAd();
  Frames(3);
  EXPECT_TRUE(Active("UI/GameOver"));
  EXPECT_EQ(Key("Rewarded"), 0);
}

TEST_F(LevelHost, WithoutABrokerTheReviveDoesNothing) {
  auto& host = Start(2);
  world->Destroy(Obj("Broker"));
  Frames(1);
  host.PlayerDied();
  host.RevivePlayer();
  Frames(2);
  // The revive depends on a video reward, so without the broker the request ends quietly and the
  // game-over panel stays up.
  EXPECT_TRUE(Active("UI/GameOver"));
}

// A scene's objective panel with its Ok button, as an entry of its top-level objects.
const char* const kObjectiveUi = R"(  - name: UI
    components: [{type: UiController, ObjectivePanel: UI/Panel, OkBtn: UI/Panel/Ok}]
    children:
      - name: Panel
        active: false
        children:
          - name: Ok
            components: [{type: Button}]
)";

TEST_F(LevelHost, BadLevelDataIsReported) {
  if (LoadBad(std::string("objects:\n") + kObjectiveUi + R"(  - name: Host
    components: [{type: GameManager, uiController: UI}]
)",
              "'levels'")) {
    // With no levels the host still counts from level 0: completion selects level 1, but
    // CompletedLevels stays at 0 because there is no level to credit.
    auto& host = Comp<GameManager>("Host");
    host.InitLevel();
    host.LevelComplete();
    host.ShowLevelCompletePanel();
    EXPECT_EQ(Key("CompletedLevels"), 0);
    EXPECT_EQ(Key("SelectedLevel"), 1);
  }
  Fresh();
  // Two objectives share one description, and B lacks its controller. Both faults are reported
  // while the scene starts, and the level remains usable.
  LoadText(R"(
objects:
  - name: Host
    components: [{type: GameManager, uiController: UI, levels: [Level]}]
)" + std::string(kObjectiveUi) +
           R"(  - name: Level
    components:
      - type: LevelController
        isTaskBasedLevel: true
        objectivesForThisLevel: [Level/A, Level/B]
        ObjectivesDescription: ["Only one text"]
    children:
      - name: A
        components: [{type: ObjecttiveController}]
      - name: B
)");
  EXPECT_TRUE(
      Logged("LevelController on 'Level': field 'ObjectivesDescription' has 1 entries for 2"));
  EXPECT_TRUE(Logged("field 'objectivesForThisLevel' entry 1 has no ObjecttiveController"));
  auto& level = Comp<LevelController>("Level");
  // Points at the second objective, whose index 1 is past the end of the one-entry description
  // list. Showing the panel must report the gap rather than read beyond the list.
  level.currentObjective = 1;
  level.ShowPanel();
  EXPECT_TRUE(Logged("LevelController on 'Level': no entry 1 in field 'ObjectivesDescription'"));
}

}  // namespace
