// The cutscene controller: shown for its timeline's length in game time, cut short by its skip
// control, with callbacks on its own object's activation and deactivation.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/classes/EngineClasses.h"
#include "engine/core/Registry.h"
#include "engine/kits/CutscenePlayer.h"
#include "engine/kits/Kits.h"
#include "engine/ui/Ui.h"
#include "engine/world/World.h"
#include "game/gameplay/MyTimeLineController.h"
#include "game/gameplay/Timer.h"
#include "game/registration.h"
#include "game/state/GameConfiguration.h"
#include "tests/support/GameWorld.h"

namespace {

using support::kFrame;

// The controller's callbacks count on labels so repeated firing shows.
const char* kScene = R"(
name: CutsceneFixture
objects:
  - name: Assets
    children:
      - name: Intro
        components: [{type: Timeline, duration: DURATION}]
  - name: Cutscene
    active: false
    components: [{type: CutscenePlayer, timeline: Assets/Intro}]
  - name: UI
    components: [{type: Canvas}]
    children:
      - name: Skip
        components: [{type: Button}]
      - {name: Started, active: false}
      - {name: Ended, active: false}
  - name: Director
    components:
      - type: MyTimeLineController
        cutScene: Cutscene
        timeline: Assets/Intro
        skipBtn: UI/Skip
        OnTimelineStart: [{target: UI/Started, op: SetActive, arg: true}]
        OnTimelineEnd: [{target: UI/Ended, op: SetActive, arg: true}]
)";

class Cutscene : public support::GameWorld {
 protected:
  // Fills the scene's placeholder before the loader sees the text; 8 is the length of DURATION,
  // and 2.0 goes in as 2.000000. No frame is run here, so what a test sees straight after Load
  // comes from loading alone.
  void Load(double duration, bool withTimeline = true) {
    std::string yaml = kScene;
    yaml.replace(yaml.find("DURATION"), 8, std::to_string(duration));
    // The match runs on into the skipBtn line so that it finds the controller's reference and not
    // the CutscenePlayer's, which comes first in the scene. Only the 22 characters of the
    // reference are replaced, so the line break and skipBtn stay.
    if (!withTimeline)
      yaml.replace(yaml.find("timeline: Assets/Intro\n        skipBtn"), 22, "timeline: null");
    ASSERT_TRUE(world->LoadSceneNow(dir.Write("scene.yaml", yaml))) << LastLog();
  }
  void Run(double realSeconds, double step = kFrame) {
    support::RunSeconds(*world, realSeconds, step);
  }
  bool Shown() { return Obj("Cutscene").activeSelf(); }
  game::MyTimeLineController& Director() { return Comp<game::MyTimeLineController>("Director"); }
};

TEST_F(Cutscene, ShowsForTheTimelinesLengthAndHidesOnTheFrameAfter) {
  Load(2.0);
  EXPECT_TRUE(Obj("UI/Started").activeSelf()) << "the start callbacks fire on activation";
  world->RunFrame(kFrame);
  ASSERT_TRUE(Shown());
  EXPECT_TRUE(Obj("Cutscene").GetComponent<eng::CutscenePlayer>()->isPlaying());
  // With the frame already run this makes about 1.97 s, just short of the 2 s timeline; the
  // further 0.1 s brings it to about 2.07 s.
  Run(1.95);
  EXPECT_TRUE(Shown());
  EXPECT_DOUBLE_EQ(Director().currentTimer, 0.0);
  Run(0.1);
  EXPECT_FALSE(Shown());
  EXPECT_DOUBLE_EQ(Director().currentTimer, 0.0);
  EXPECT_FALSE(Obj("UI/Ended").activeSelf()) << "hiding the cutscene is not the controller's end";
}

TEST_F(Cutscene, ATimelineOfNoLengthHidesTheCutsceneOnTheFirstFrame) {
  Load(0.0);
  world->RunFrame(kFrame);
  EXPECT_FALSE(Shown());
}

TEST_F(Cutscene, SkippingHidesAtOnceAndTheLaterEndOfTheWaitChangesNothing) {
  Load(2.0);
  world->RunFrame(kFrame);
  ASSERT_TRUE(Obj("UI/Skip").GetComponent<eng::Button>()->Click());
  EXPECT_FALSE(Shown());
  // Outlasts the 2 s timeline, so a wait still pending from before the skip would come due in this
  // run.
  Run(2.5);
  EXPECT_FALSE(Shown());
  EXPECT_DOUBLE_EQ(Director().currentTimer, 0.0);
}

// At a scale of 0.001, 0.5 s of game time takes 500 s of real time: 499 s gives 0.499, and 1.5 s
// more gives 0.5005. The coarse 0.25 s step keeps this to about two thousand frames.
TEST_F(Cutscene, SlowedGameKeepsTheCutsceneUpAThousandTimesLonger) {
  Load(0.5);
  world->SetTimeScale(0.001);
  Run(499.0, 0.25);
  EXPECT_TRUE(Shown()) << "after 499 s of real time";
  Run(1.5, 0.25);
  EXPECT_FALSE(Shown());
}

TEST_F(Cutscene, EndCallbacksFollowTheControllersOwnObject) {
  Load(2.0);
  world->RunFrame(kFrame);
  // Loading already switched this on, so it is cleared to let the last check see a second firing.
  Obj("UI/Started").SetActive(false);
  Obj("Director").SetActive(false);
  EXPECT_TRUE(Obj("UI/Ended").activeSelf());
  Obj("Director").SetActive(true);
  EXPECT_TRUE(Obj("UI/Started").activeSelf());
}

// Only the controller loses its reference; the CutscenePlayer keeps its 2 s timeline, so hiding on
// the first frame shows that the controller's own reference sets the length.
TEST_F(Cutscene, AMissingTimelineIsReportedAndTheCutsceneEndsAtOnce) {
  Load(2.0, false);
  world->RunFrame(kFrame);
  EXPECT_FALSE(Shown());
  EXPECT_TRUE(world->log().Seen(
      "MyTimeLineController on 'Director': no timeline; the cutscene ends at once"));
}

}  // namespace
