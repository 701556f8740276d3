// The monkey: the same seed plays the same run, and a broken invariant is reported with its seed
// and frame and leaves a script that replays the run into the same failure.
#include "player/runner/Monkey.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/Support.h"

using testing::HasSubstr;

namespace {

const std::string kSource = FD_SOURCE_DIR;

// The options both runs share. Callers add the script path, where the monkey leaves its replay.
runner::Options MonkeyOptions(const std::string& scenes, std::uint64_t seed, long long frames) {
  runner::Options o;
  o.headless = true;
  o.scenesDir = scenes;
  o.monkeySeed = seed;
  o.monkeyFrames = frames;
  return o;
}

TEST(Monkey, TheSameSeedPlaysTheSameRun) {
  support::TempDir dir;
  runner::MonkeyReport runs[3];
  for (int i = 0; i < 3; ++i) {
    // Runs 0 and 1 use seed 7 and run 2 uses seed 8, so the first two must agree and the third
    // must differ.
    runner::Options o = MonkeyOptions(kSource + "/scenes", i < 2 ? 7 : 8, 6000);
    o.monkeyScript = dir.File("monkey.play");
    std::ostringstream out, err;
    runs[i] = runner::RunMonkey(o, out, err);
    ASSERT_EQ(runs[i].code, runner::kExitOk) << err.str();
    EXPECT_EQ(runs[i].frames, 6000);
    // A monkey that did next to nothing would also repeat itself and break no invariant, so a
    // minimum of actions is asked for.
    EXPECT_GT(runs[i].actions, 50);
    EXPECT_THAT(out.str(), HasSubstr("no invariant broken"));
  }
  EXPECT_EQ(runs[0].actions, runs[1].actions);
  EXPECT_EQ(runs[0].loads, runs[1].loads);
  EXPECT_EQ(runs[0].restarts, runs[1].restarts);
  EXPECT_NE(runs[0].actions, runs[2].actions);
}

// A control that logs an error: the monkey finds it, and its script replays into the failure.
TEST(Monkey, AFailureNamesSeedAndFrameAndLeavesAScriptThatReplaysIt) {
  support::TempDir dir;
  // A scene folder with its own build list, holding one harmless button and one whose click logs
  // an error line.
  dir.Write("build.yaml", "scenes:\n  - {name: Trap, file: Trap.yaml}\n");
  dir.Write("Trap.yaml",
            "objects:\n"
            "  - name: Probe\n    components: [{type: FixtureProbe}]\n"
            "  - name: Canvas\n    components: [{type: Canvas}]\n    children:\n"
            "      - name: Safe\n        components: [{type: Button}]\n"
            "      - name: Trap\n        components:\n          - type: Button\n"
            "            onClick: [{target: Probe, op: Complain, arg: \"the trap went off\"}]\n");
  // 100000 frames is just a ceiling: the run must end at the failure, well before it.
  runner::Options o = MonkeyOptions(dir.File(""), 3, 100000);
  o.monkeyScript = dir.File("found.play");
  std::ostringstream out, err;
  const runner::MonkeyReport report = runner::RunMonkey(o, out, err);
  ASSERT_EQ(report.code, runner::kExitFailed);
  EXPECT_LT(report.frames, 100000);
  EXPECT_THAT(report.failure, HasSubstr("an error line: the trap went off"));
  // The frame printed for the user has to be the one in the report, since the replay is checked
  // against it below.
  EXPECT_THAT(err.str(), HasSubstr("monkey: seed 3 frame " + std::to_string(report.frames) + ":"));
  ASSERT_EQ(report.script, o.monkeyScript);

  runner::Options replay;
  replay.headless = true;
  replay.quiet = true;
  replay.scenesDir = dir.File("");
  // The replay gets a fresh store of its own, so no saved values can lead it away from the
  // recorded run.
  replay.store = dir.File("replay.db");
  replay.freshStore = true;
  replay.script = report.script;
  std::ostringstream replayOut, replayErr;
  runner::Runner r(replay, replayOut, replayErr);
  // The script carries its own check, "expect noerrors", so replaying it fails by itself, without
  // the monkey's code watching.
  EXPECT_EQ(r.Run(), runner::kExitFailed);
  EXPECT_THAT(replayErr.str(), HasSubstr("expect noerrors"));
  EXPECT_THAT(replayErr.str(), HasSubstr("the trap went off"));
  // Ending on the very same frame shows that the script reproduces the timing and not only the
  // error.
  EXPECT_EQ(r.world()->time().frameCount, report.frames);
}

// The count of 5 includes the program name. --monkey turns headless on by itself, zero frames is
// refused as no usable number, and a script cannot be combined with a monkey, as both would supply
// the input.
TEST(Monkey, CommandLine) {
  runner::Options o;
  const char* ok[] = {"familydays", "--monkey", "42", "--frames", "5000"};
  EXPECT_EQ(runner::ParseCommandLine(5, ok, o), "");
  EXPECT_EQ(o.monkeySeed, 42u);
  EXPECT_EQ(o.monkeyFrames, 5000);
  EXPECT_TRUE(o.headless);
  const char* zero[] = {"familydays", "--monkey", "1", "--frames", "0"};
  runner::Options z;
  EXPECT_THAT(runner::ParseCommandLine(5, zero, z), HasSubstr("'--frames' needs a number"));
  const char* script[] = {"familydays", "--monkey", "1", "--script", "a.play"};
  runner::Options s;
  EXPECT_THAT(runner::ParseCommandLine(5, script, s), HasSubstr("takes no '--script'"));
}

}  // namespace
