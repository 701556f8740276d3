// The level clock against a tiny gameplay scene with the hub's panels, and the late-arrival
// countdown.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/classes/EngineClasses.h"
#include "engine/core/Registry.h"
#include "engine/kits/Kits.h"
#include "engine/ui/Ui.h"
#include "engine/world/World.h"
#include "game/frontend/LevelSelectionHandler.h"
#include "game/frontend/MainMenu.h"
#include "game/gameplay/Game_Controller.h"
#include "game/gameplay/TimeController.h"
#include "game/gameplay/Timer.h"
#include "game/registration.h"
#include "game/state/GameConfiguration.h"
#include "tests/support/GameWorld.h"

namespace {

using support::kFrame;
const glm::vec4 kRed{1, 0, 0, 1};
// The colour both clock labels have in the scenes, so finding it means that nothing has recoloured
// the label.
const glm::vec4 kWhite{1, 1, 1, 1};

// Budgets by level: 0 is long, 1 starts in the hurry-up range.
const char* kGameplayScene = R"(
name: TimerFixture
objects:
  - name: Hub
    components:
      - type: Game_Controller
        FailedPanel: UI/FailedPanel
        PausePanel: UI/PausePanel
        CompletedPanel: UI/CompletedPanel
        LevelfailMsg: UI/LevelfailMsg
        LevelCompMsg: UI/LevelCompMsg
        watchvideoPanel: UI/WatchVideo
        resumeTime: 1
        # What the hub requires but these tests do not look at.
        EmptyPanel: Spare
        ObjectivePanel: Spare
        CoinsImage: Spare
        MissionCompletedMsg: Spare
        RateusPanel: Spare
        RateusFeedbackPanel: Spare
        dialogText: Spare
        next_dialogBtn: Spare
        Player: Spare
        PlayerCamera: Spare
        PlayerCanvas: Spare
        PlayerModels: [Spare, Spare]
        PlayerAvators: [Dad, Mum]
        DummyPlayer: Spare
        StartCamera: Spare
        chefPlayer: Spare
        ChefCamer: Spare
        playerBikes: [Spare, Spare, Spare]
        bikeCamera: Spare
        bikeController: Spare
        pizza_Van: Spare
        vanCamera: Spare
        vanController: Spare
        helicopter: Spare
        helicopterCamera: Spare
        heliController: Spare
        dummybikes: [Spare, Spare, Spare]
        DummyVan: Spare
        DummyHelicopter: Spare
        navigationCanvas: Spare
        Levels: [Spare, Spare, Spare, Spare, Spare]
        LevelStartingCutscenes: [Spare, Spare, Spare, Spare, Spare]
        levelsTimeline: [Spare, Spare, Spare, Spare, Spare]
        Player_Positions: [Spare, Spare, Spare, Spare, Spare]
        Vehicle_Positions: [Spare, Spare, Spare, Spare, Spare]
        SoundSource: Spare
        MusicSource: Spare
        ClickSound: Spare
  - name: Spare
    active: false
    components:
      - {type: Label, text: ""}
      - {type: Canvas}
      - {type: AudioSource}
      - {type: Timeline, duration: 0}
    children: [{name: Seat}]
  - name: UI
    components: [{type: Canvas}]
    children:
      - name: Clock
        components: [{type: Label, text: "", color: [1, 1, 1, 1]}]
      - {name: FailedPanel, active: false}
      - {name: PausePanel, active: false}
      - {name: CompletedPanel, active: false}
      - {name: LevelCompMsg, active: false}
      - name: LevelfailMsg
        active: false
        children:
          - name: Text
            components: [{type: Label, text: "Level failed"}]
      - {name: WatchVideo, active: false}
      - {name: TimeupPanel, active: false}
  - name: Audio
    children:
      - {name: Hurryup}
      - {name: Timeup}
  - name: LevelClock
    components:
      - type: Timer
        TimeDisplay: UI/Clock
        TimeupPanel: UI/TimeupPanel
        LevelsTime: [125.3, 25]
        HurryupSound: Audio/Hurryup
        timeupSound: Audio/Timeup
)";

// The remainder is the index into timeToCompleteLevels, so each test picks its budget in seconds
// by number: 0 gives 75, 1 gives 1, and so on up to 4.
const char* kLateScene = R"(
name: LateFixture
objects:
  - name: UI
    components: [{type: Canvas}]
    children:
      - name: Countdown
        components: [{type: Label, text: "", color: [1, 1, 1, 1]}]
      - name: Late
        active: false
        components: [{type: Label, text: ""}]
  - name: Clock
    components:
      - type: TimeController
        timecounterText: UI/Countdown
        TimeUptext: UI/Late
        timeToCompleteLevels: [75, 1, 9, 30, 600]
        remainder: REMAINDER
)";

class WorldTest : public support::GameWorld {
 protected:
  void Load(const std::string& yaml) {
    ASSERT_TRUE(world->LoadSceneNow(dir.Write("scene.yaml", yaml))) << LastLog();
  }
  eng::Label& LabelAt(const std::string& path) { return Comp<eng::Label>(path); }
};

// The level number, the started and time-up flags and the current timer are class-level variables
// that outlive a scene, so StartLevel sets what it needs in a fixed order around each load.
class LevelTimer : public WorldTest {
 protected:
  // The scene loaded and started, the clock running as after the hub's Game_Start.
  game::Timer& StartLevel(int level) {
    // Must come before the load, because the timer takes its budget from the selected level as it
    // wakes.
    game::LevelSelectionHandler::Level_No = level;
    Load(kGameplayScene);
    // The timer's start clears GameStarted, so a frame has to pass before the flag is raised;
    // raised earlier, it would be lost and the clock would idle.
    Frames(1);
    game::Timer::GameStarted = true;
    return *game::Timer::timemanager;
  }
  std::string Clock() { return LabelAt("UI/Clock").text; }
  // Both sound objects are active in the scene as written, so a false result here means they have
  // been switched off, not that they were never switched on.
  bool HurryUp() { return Obj("Audio/Hurryup").activeSelf(); }
  game::Game_Controller& Hub() { return *game::Game_Controller::instance; }
};

TEST_F(LevelTimer, WakesWithTheSelectedLevelsBudgetAndIdlesUntilTheLevelStarts) {
  game::LevelSelectionHandler::Level_No = 1;
  Load(kGameplayScene);
  // Stops the test before the lines below dereference the timer.
  ASSERT_TRUE(game::Timer::timemanager);
  EXPECT_FLOAT_EQ(game::Timer::timemanager->time, 25.0f);
  game::Timer::GameStarted = true;  // a stale flag from the previous scene
  Frames(30);
  EXPECT_FALSE(game::Timer::GameStarted) << "the timer's start clears it";
  EXPECT_FLOAT_EQ(game::Timer::timemanager->time, 25.0f);
  EXPECT_EQ(Clock(), "");
  EXPECT_FALSE(HurryUp());
  EXPECT_FALSE(Obj("Audio/Timeup").activeSelf());
}

// LevelsTime holds entries for levels 0 and 1 only, while the hub's own lists have five, so level
// 4 is valid for the hub but not for the clock. No frame is run: the report has to come during
// loading.
TEST_F(LevelTimer, ALevelWithoutABudgetIsReportedAndDoesNotCrash) {
  game::LevelSelectionHandler::Level_No = 4;
  Load(kGameplayScene);
  EXPECT_TRUE(world->log().Seen("Timer on 'LevelClock': LevelsTime has no budget for level 4"));
}

// The time is rounded to the nearest second before it is split: 125.3 becomes 125, or 2:05, while
// 59.7 and 60.4 both become 60, or 1:00. Rounding the seconds after the split would give 0:60 for
// 59.7.
TEST_F(LevelTimer, DisplayShowsWholeMinutesAndSecondsBeforeTheFramesStep) {
  struct Case {
    float time;
    const char* text;
  };
  const Case cases[] = {
      {125.3f, "2:05"},
      {9.2f, "0:09"},
      {61.0f, "1:01"},
      {600.0f, "10:00"},
      // Rounded up to a whole minute, the seconds carry: never "0:60".
      {59.7f, "1:00"},
      {119.6f, "2:00"},
      {60.4f, "1:00"},
  };
  game::Timer& timer = StartLevel(0);
  for (const Case& c : cases) {
    timer.time = c.time;
    Frames(1);
    EXPECT_EQ(Clock(), c.text) << c.time;
    // The text belongs to the time before the step, while the timer has already moved on by one
    // frame. The tolerance allows for float spacing, which is about 0.00006 near 600.
    EXPECT_NEAR(timer.time, c.time - kFrame, 1e-4);
  }
}

TEST_F(LevelTimer, LastThirtySecondsTurnTheClockRedAndPlayTheHurryUp) {
  game::Timer& timer = StartLevel(1);  // 25 s
  Frames(1);
  EXPECT_EQ(LabelAt("UI/Clock").color, kRed) << "a 25 s budget is red from the first frame";
  EXPECT_TRUE(HurryUp());

  // Above thirty seconds again, so the sound must stop even though it was already playing.
  timer.time = 40.0f;
  Frames(1);
  EXPECT_FALSE(HurryUp());
  EXPECT_EQ(LabelAt("UI/Clock").color, kRed) << "the colour is never set back";

  // Ten frames take this to about 0.38 s: below the half second that silences the sound, yet above
  // zero, so the silence is not due to a time-out.
  timer.time = 0.55f;
  Frames(10);
  EXPECT_FALSE(HurryUp()) << "silent in the last half second";
}

// The panels are switched directly and not through the hub, which leaves the time scale alone and
// shows that the panel's own active state is what silences the sound. The scene is loaded afresh
// for each panel.
TEST_F(LevelTimer, HurryUpIsSilentWhileAnOutcomeOrPausePanelIsShown) {
  for (const char* panel : {"UI/FailedPanel", "UI/PausePanel", "UI/CompletedPanel"}) {
    SCOPED_TRACE(panel);
    game::Timer& timer = StartLevel(1);
    timer.time = 20.0f;
    Frames(1);
    ASSERT_TRUE(HurryUp());
    Obj(panel).SetActive(true);
    Frames(1);
    EXPECT_FALSE(HurryUp());
    Obj(panel).SetActive(false);
    Frames(1);
    EXPECT_TRUE(HurryUp());
  }
}

TEST_F(LevelTimer, PauseSilencesTheHurryUpAndResumeBringsItBack) {
  game::Timer& timer = StartLevel(1);
  Frames(1);
  ASSERT_TRUE(HurryUp());
  Hub().Pause();
  Frames(60);
  EXPECT_FALSE(HurryUp());
  // One frame at full speed takes 1/60 s, then sixty frames at a scale of 0.001 take only 0.001 s
  // in total, leaving about 24.982 s.
  EXPECT_NEAR(timer.time, 25.0f - kFrame - 60 * kFrame * 0.001, 1e-4) << "paused, the clock crawls";
  Hub().Resume();
  Frames(1);
  EXPECT_TRUE(HurryUp());
}

TEST_F(LevelTimer, TimeOutFailsTheLevelWithTimesUp) {
  game::Timer& timer = StartLevel(0);
  // Three frames' worth of time, so the four frames below use it up with one to spare.
  timer.time = 0.05f;
  Frames(4);
  EXPECT_EQ(Clock(), "0:00");
  EXPECT_TRUE(game::Timer::timeup);
  EXPECT_TRUE(Obj("UI/TimeupPanel").activeSelf());
  EXPECT_TRUE(Obj("Audio/Timeup").activeSelf());
  EXPECT_FALSE(HurryUp());
  // The scene's own text is "Level failed", so this shows that the time-out replaced it.
  EXPECT_EQ(LabelAt("UI/LevelfailMsg/Text").text, "Time's up");
  EXPECT_TRUE(Obj("UI/LevelfailMsg").activeSelf());
  EXPECT_TRUE(game::Game_Controller::isfailed);
  EXPECT_FALSE(game::Timer::GameStarted);
  EXPECT_DOUBLE_EQ(world->timeScale(), 0.001);

  // At a scale of 0.001 the four real seconds below are worth 0.004 s of game time. A clock that
  // was merely slowed would lose that much and fail the comparison, so it has to be stopped. The
  // video panel appearing in the same stretch shows that the failure routine waits in real time.
  const float after = timer.time;
  Frames(4 * 60);  // 4 s real: the failure routine's 3 s wait passes
  EXPECT_FLOAT_EQ(timer.time, after) << "a timed-out clock stands still";
  EXPECT_TRUE(Obj("UI/WatchVideo").activeSelf());
}

TEST_F(LevelTimer, ReviveAfterTimeOutGivesThirtySecondsAndHidesTheTimeUpPanel) {
  game::Timer& timer = StartLevel(0);
  // Covers both the time-out and the 3 s wait after it, so the revive starts from the point where
  // the video panel is offered.
  timer.time = 0.05f;
  Frames(4 * 60);
  ASSERT_TRUE(Obj("UI/WatchVideo").activeSelf());

  // The time-out cleared GameStarted and slowed the world, and the test restores neither, so the
  // clock counting again at full speed below is the result of this call.
  Hub().Level_Resumed();
  EXPECT_FLOAT_EQ(timer.time, 30.0f);
  EXPECT_FALSE(game::Timer::timeup);
  EXPECT_FALSE(Obj("UI/TimeupPanel").activeSelf());
  Frames(1);
  EXPECT_EQ(Clock(), "0:30");
  // The display shows the time before the step, so the last of these frames draws 30 s less sixty
  // steps, which is 29 s.
  Frames(60);
  EXPECT_EQ(Clock(), "0:29");
  EXPECT_EQ(LabelAt("UI/Clock").color, kRed);
  EXPECT_TRUE(HurryUp());
}

// The first ten seconds run at whatever scale completion leaves behind. The scale is then forced
// to 1 for ten more, twice what was left on the clock, so a clock that was only slowed would run
// out here. The final check allows for just the one frame before completion.
TEST_F(LevelTimer, CompletingWithSecondsLeftNeverTimesOut) {
  game::Timer& timer = StartLevel(0);
  timer.time = 5.0f;
  Frames(1);
  Hub().LevelCompleted();
  Frames(10 * 60);
  world->SetTimeScale(1.0);
  Frames(10 * 60);
  EXPECT_FALSE(game::Timer::timeup);
  EXPECT_FALSE(Obj("UI/TimeupPanel").activeSelf());
  EXPECT_NEAR(timer.time, 5.0f - kFrame, 1e-4);
}

class LateCountdown : public WorldTest {
 protected:
  // The search is case-sensitive, so it passes over the lower-case key and finds the value; 9 is
  // the length of REMAINDER. The number is not checked against the list, which lets a test ask for
  // an entry that does not exist.
  void Start(int remainder) {
    std::string yaml = kLateScene;
    yaml.replace(yaml.find("REMAINDER"), 9, std::to_string(remainder));
    Load(yaml);
  }
  std::string Countdown() { return LabelAt("UI/Countdown").text; }
};

// The colour follows the seconds part of the display and not the whole time left: 75 s reads 01:15
// and is red because 15 is under twenty, 600 s is red because its seconds are 0, and 30 s stays
// white.
TEST_F(LateCountdown, ReadsMinutesAndSecondsAndTurnsRedUnderTwentySeconds) {
  struct Case {
    int remainder;
    const char* first;
    glm::vec4 color;
  };
  const Case cases[] = {
      {0, "01:15", kRed},  // 15 s past the minute
      {2, "00:09", kRed},
      {3, "00:30", kWhite},
      {4, "10:00", kRed},  // two-digit minutes, not "010:00"
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.first);
    // Each case loads the scene again, which puts the label back to white; otherwise the red of
    // the earlier cases would carry over into the 30 s one.
    Start(c.remainder);
    Frames(1);
    EXPECT_EQ(Countdown(), c.first);
    EXPECT_EQ(LabelAt("UI/Countdown").color, c.color);
    EXPECT_FALSE(game::TimeController::isTimeOver);
  }
}

TEST_F(LateCountdown, ShowsTheLateMessageAtZeroAndRunsTenSecondsMoreOnFailTime) {
  Start(1);  // 1 s
  // 59 frames are about 0.98 s, just inside the 1 s budget, and three more make about 1.03 s.
  Frames(59);
  EXPECT_FALSE(Obj("UI/Late").activeSelf());
  Frames(3);
  EXPECT_TRUE(game::TimeController::isTimeOver);
  EXPECT_TRUE(Obj("UI/Late").activeSelf());
  EXPECT_EQ(LabelAt("UI/Late").text, "Time's Up You Are Late ");
  Frames(60);
  EXPECT_EQ(Countdown(), "00:00");

  // Clears the flag at once, but the new ten seconds reach the label only with the next frame.
  game::TimeController::Instance->starton_failtime();
  EXPECT_FALSE(game::TimeController::isTimeOver);
  Frames(1);
  EXPECT_EQ(Countdown(), "00:10");
  // With the frame above this makes 603 frames, about 10.05 s, just past the extra time.
  Frames(10 * 60 + 2);
  EXPECT_TRUE(game::TimeController::isTimeOver);
}

// The list ends at index 4. The label starts out empty in the scene, so reading 00:00 shows that
// the countdown still draws, with no time on it.
TEST_F(LateCountdown, AMissingBudgetIsReported) {
  Start(7);
  Frames(2);
  EXPECT_TRUE(world->log().Seen("TimeController on 'Clock': timeToCompleteLevels has no entry 7"));
  EXPECT_EQ(Countdown(), "00:00");
}

}  // namespace
