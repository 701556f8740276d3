// The runner one frame per call, as a loop the platform owns drives it: every Advance() runs
// exactly one frame, steps that wait span as many calls as frames, and the run ends with the
// code, output and frame count Run() gives.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>

#include "engine/world/World.h"
#include "player/runner/Runner.h"

using testing::HasSubstr;

namespace {

const std::string kSource = FD_SOURCE_DIR;

runner::Options Headless(const std::string& script) {
  runner::Options o;
  o.headless = true;
  o.quiet = true;
  o.scenesDir = kSource + "/scenes";
  o.sceneFile = kSource + "/tests/engine/scenes/widgets.yaml";
  o.store = ":memory:";
  o.dump = true;
  if (!script.empty()) {
    o.script = "t.play";
    o.scriptText = script;
  }
  return o;
}

struct Outcome {
  int code = -1;
  long long frames = 0;
  std::string out, err;
};

// Steps the run by hand, checking that each call that goes on runs one frame; `calls` counts them.
Outcome Stepped(const runner::Options& o, long long* calls = nullptr) {
  std::ostringstream out, err;
  runner::Runner r(o, out, err);
  long long going = 0;
  if (r.Start()) {
    for (long long before = r.world()->time().frameCount; r.Advance(); ++going) {
      const long long now = r.world()->time().frameCount;
      EXPECT_EQ(now, before + 1) << "call " << going;
      before = now;
    }
    EXPECT_FALSE(r.Advance()) << "an ended run stays ended";
  }
  EXPECT_TRUE(r.done());
  Outcome res;
  res.frames = r.world() ? r.world()->time().frameCount : 0;
  res.code = r.Finish();
  res.out = out.str();
  res.err = err.str();
  if (calls) *calls = going;
  return res;
}

Outcome Whole(const runner::Options& o) {
  std::ostringstream out, err;
  runner::Runner r(o, out, err);
  Outcome res;
  res.code = r.Run();
  res.frames = r.world() ? r.world()->time().frameCount : 0;
  res.out = out.str();
  res.err = err.str();
  return res;
}

TEST(RunnerStepping, EveryCallRunsOneFrameAndEndsAsRunDoes) {
  struct Case {
    const char* script;
    long long frames;
    int code;
  };
  const Case cases[] = {
      {"frames 3", 3, runner::kExitOk},
      // 0.05 s at 1/60 s is three frames; empty waits run none.
      {"wait 0.05\nframes 0\nwait 0\nframes 2", 5, runner::kExitOk},
      // 2 m at 8 m/s: fifteen frames of walking, then the expectation on the same call.
      {"walk Walker to Goal 8\nexpect position Walker 2 0 0\nframes 1", 16, runner::kExitOk},
      {"frames 2\nexpect exists Nobody\nframes 5", 2, runner::kExitFailed},
      {"timescale 0\nwalk Walker to Goal", 120 * 60, runner::kExitFailed},
      {"expect scene Nowhere", 0, runner::kExitFailed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    long long calls = -1;
    const Outcome stepped = Stepped(Headless(c.script), &calls);
    EXPECT_EQ(stepped.code, c.code) << stepped.err;
    EXPECT_EQ(stepped.frames, c.frames);
    EXPECT_EQ(calls, c.frames);
    const Outcome whole = Whole(Headless(c.script));
    EXPECT_EQ(whole.code, stepped.code);
    EXPECT_EQ(whole.frames, stepped.frames);
    EXPECT_EQ(whole.out, stepped.out);
    EXPECT_EQ(whole.err, stepped.err);
  }
}

TEST(RunnerStepping, FreeRunAndTheFrameHookEndTheRun) {
  runner::Options timed = Headless("");
  timed.runSeconds = 0.1;  // six frames
  long long calls = -1;
  EXPECT_EQ(Stepped(timed, &calls).frames, 6);
  EXPECT_EQ(calls, 6);

  // The hook ends the run after its third frame, in the middle of a wait.
  runner::Options hooked = Headless("wait 1\nexpect exists Nobody");
  int seen = 0;
  hooked.onFrame = [&seen](eng::World&) { return ++seen < 3; };
  const Outcome stopped = Stepped(hooked);
  EXPECT_EQ(stopped.code, runner::kExitOk);
  EXPECT_EQ(stopped.frames, 3);

  // A start that cannot run ends at once, with nothing to step.
  runner::Options broken = Headless("frames 1");
  broken.sceneFile = kSource + "/tests/engine/scenes/no-such-scene.yaml";
  EXPECT_EQ(Stepped(broken, &calls).code, runner::kExitUsage);
  EXPECT_EQ(calls, 0);
}

TEST(RunnerStepping, AFrameThatThrowsFailsItsStepOrTheRun) {
  auto throwing = [](eng::World& world) -> bool {
    if (world.time().frameCount == 2) throw std::runtime_error("boom");
    return true;
  };
  runner::Options waiting = Headless("frames 1\nwait 1\nframes 1");
  waiting.onFrame = throwing;
  long long calls = -1;
  const Outcome inStep = Stepped(waiting, &calls);
  EXPECT_EQ(inStep.code, runner::kExitFailed);
  EXPECT_THAT(inStep.err, HasSubstr("t.play:2: wait 1\n  error: runtime failure: boom\n"));
  EXPECT_EQ(inStep.frames, 2);
  EXPECT_EQ(calls, 1);  // the second frame's call ends the run

  runner::Options timed = Headless("");
  timed.runSeconds = 1.0;
  timed.onFrame = throwing;
  const Outcome inRun = Stepped(timed);
  EXPECT_EQ(inRun.code, runner::kExitFailed);
  EXPECT_EQ(inRun.err, "runtime failure: boom\n");
  EXPECT_EQ(inRun.frames, 2);
}

}  // namespace
