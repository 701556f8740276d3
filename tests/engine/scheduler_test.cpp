// Routines and timed calls against game time: exact frames at any time scale, cancellation by
// name, and what deactivation (not disabling) stops.
#include <cmath>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/support/TestWorld.h"

using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::IsEmpty;

namespace probe {
namespace {

const char* kOne = "objects: [{name: O, components: [{type: Probe}]}]";

// Frames last 1/60 s of real time, so the expected frame is wait / scale * 60, and at least 1. For
// example, a wait of 0.003 at scale 0.001 is 3 s of real time, or frame 180, and a wait of 1.0 at
// scale 2.0 is half a second, or frame 30.
struct ScaleCase {
  double scale;
  double wait;
  long frame;  // the frame the routine resumes in, started before the first frame
};

class WaitAtScale : public testing::TestWithParam<ScaleCase> {};

TEST_P(WaitAtScale, ResumesInTheFirstFrameAtOrAfterItsDueTime) {
  const ScaleCase& c = GetParam();
  TestWorld t;
  ASSERT_TRUE(t.Load("One", kOne));
  t.world.SetTimeScale(c.scale);
  Probe& p = t.P("O");
  p.wait = c.wait;
  ASSERT_TRUE(p.StartRoutine("Once"));
  // Runs up to the frame before the due one and drops the notes. A routine that resumed too early
  // would have its note dropped here, so the check below would find nothing and fail.
  t.Frames(static_cast<int>(c.frame) - 1);
  t.Notes();
  t.Frames(1);
  EXPECT_THAT(t.Notes("O done"), ElementsAre("O done " + std::to_string(c.frame)));
}

// The last two cases cover a wait of zero and a negative wait: both resume in the first frame.
INSTANTIATE_TEST_SUITE_P(Scales, WaitAtScale,
                         testing::Values(ScaleCase{0.001, 0.003, 180},  // 3 s of real time
                                         ScaleCase{1.0, 0.5, 30}, ScaleCase{0.5, 0.5, 60},
                                         ScaleCase{2.0, 1.0, 30}, ScaleCase{1.0, 0.0, 1},
                                         ScaleCase{1.0, -1.0, 1}));

TEST(Scheduler, WaitStartedInsideAFrameCountsFromThatFramesTime) {
  TestWorld t;
  ASSERT_TRUE(t.Load("One", kOne));
  t.world.SetTimeScale(0.001);
  // One frame passes before the routine starts, so the wait of 180 frames counts from frame 1 and
  // ends in frame 181. Nothing may have happened by frame 180.
  t.Frames(1);
  t.P("O").wait = 0.003;
  ASSERT_TRUE(t.P("O").StartRoutine("Once"));
  t.Frames(179);
  EXPECT_THAT(t.Notes("O done"), IsEmpty());
  t.Frames(1);
  EXPECT_THAT(t.Notes("O done"), ElementsAre("O done 181"));
}

TEST(Scheduler, NothingTimedFiresAtTimeScaleZero) {
  TestWorld t;
  ASSERT_TRUE(t.Load("One", kOne));
  t.world.SetTimeScale(0.0);
  Probe& p = t.P("O");
  p.wait = 0.01;
  p.StartRoutine("Ticker");
  p.Invoke("Ping", 0.01);
  p.InvokeRepeating("Pong", 0.01, 0.01);
  eng::ObjectHandle o = t.Obj("O").handle();
  // A delayed Destroy runs on game time as well, so it is held back together with the routine and
  // the two timed calls.
  t.world.Destroy(*o, 0.01);
  t.Frames(600);
  EXPECT_THAT(t.Notes(), ElementsAre("O wake", "O enable", "O start"));
  EXPECT_TRUE(o);
  EXPECT_DOUBLE_EQ(t.world.time().time, 0.0);
  // Unscaled time goes on while game time stands still: 600 frames of 1/60 s make 10 s.
  EXPECT_NEAR(t.world.time().unscaledTime, 10.0, 1e-9);

  t.world.SetTimeScale(1.0);
  // One frame at full speed adds about 0.0167 s, which passes the 0.01 s all four were waiting
  // for. The next Pong is due at 0.02 and so does not fire yet. Destruction comes last, after the
  // calls due in the same frame.
  t.Frames(1);
  EXPECT_THAT(t.Notes(),
              ElementsAre("O tick 601", "O ping 601", "O pong 601", "O disable", "O destroy"));
}

TEST(Scheduler, WaitOfOneFrameResumesInTheNextFrameAtAnyScale) {
  for (double scale : {0.0, 0.001, 1.0, 10.0}) {
    TestWorld t;
    ASSERT_TRUE(t.Load("One", kOne));
    t.world.SetTimeScale(scale);
    t.Frames(3);
    t.Notes();
    // The routine runs to its first wait inside StartRoutine, hence "before 3" with no further
    // frame. A wait of one frame counts frames and not game time, so it ends in frame 4 even at
    // scale 0.
    t.P("O").StartRoutine("NextFrame");
    t.Frames(1);
    EXPECT_THAT(t.Notes(), ElementsAre("O before 3", "O after-frame 4")) << "scale " << scale;
  }
}

TEST(Scheduler, TimedCallsOnceRepeatingAndCancelledByName) {
  TestWorld t;
  ASSERT_TRUE(t.Load("One", kOne));
  Probe& p = t.P("O");
  t.Notes();
  p.Invoke("Ping", 0.25);               // frame 15
  p.InvokeRepeating("Pong", 0.1, 0.2);  // frames 6, 18, 30, 42 ...
  EXPECT_TRUE(p.IsInvoking("Ping"));
  EXPECT_TRUE(p.IsInvoking("Pong"));
  t.Frames(30);
  EXPECT_THAT(t.Notes(), ElementsAre("O start", "O pong 6", "O ping 15", "O pong 18", "O pong 30"));
  // A single call is forgotten once it has fired, while a repeating one stays listed until it is
  // cancelled.
  EXPECT_FALSE(p.IsInvoking("Ping"));

  // This is frame 30, and 0.1 s is 6 frames, so Ping comes in frame 36. The next Pong would have
  // come in frame 42, within the 60 frames run below, so its absence shows that the cancellation
  // held.
  p.Invoke("Ping", 0.1);
  p.CancelInvoke("Pong");
  EXPECT_FALSE(p.IsInvoking("Pong"));
  EXPECT_TRUE(p.IsInvoking("Ping")) << "cancelling one name leaves the others";
  t.Frames(60);
  EXPECT_THAT(t.Notes(), ElementsAre("O ping 36"));

  p.InvokeRepeating("Pong", 0.0, 0.5);
  p.Invoke("Ping", 0.5);
  // Without a name, every timed call of the component is dropped, including the Pong with no delay
  // that would have fired in the next frame.
  p.CancelInvoke();
  t.Frames(60);
  EXPECT_THAT(t.Notes(), IsEmpty());

  // Unknown or argument-taking operations are refused with a log line.
  p.Invoke("Nope", 0.1);
  EXPECT_TRUE(t.Logged("no operation 'Nope'", eng::Log::Kind::Error));
}

// Started from inside a frame's pass (a wait of one frame in an update, a call during the
// scheduled pass), the work is for the next frame, not a later point of this one.
TEST(Scheduler, WorkStartedDuringAPassWaitsForTheNextFrame) {
  const struct {
    const char* what;
    int before;  // frames run first
    std::function<void(Probe&)> start;
    std::vector<std::string> thisFrame, nextFrame;
  } cases[] = {
      {"a wait of one frame started in an update",
       3,
       [](Probe& p) { p.nextFrameOnUpdate = true; },
       {"O before 4"},
       {"O after-frame 5"}},
      {"a call scheduled during the scheduled pass",
       1,
       [](Probe& p) { p.Invoke("Chain", 0.0); },
       {"O chain 2"},
       {"O ping 3"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TestWorld t;
    ASSERT_TRUE(t.Load("One", kOne));
    t.Frames(c.before);
    t.Notes();
    c.start(t.P("O"));
    t.Frames(1);
    EXPECT_THAT(t.Notes(), ElementsAreArray(c.thisFrame));
    t.Frames(1);
    EXPECT_THAT(t.Notes(), ElementsAreArray(c.nextFrame));
  }
}

TEST(Scheduler, DeactivationStopsRoutinesAndTimedCallsButDisablingDoesNot) {
  TestWorld t;
  ASSERT_TRUE(t.Load("One", kOne));
  Probe& p = t.P("O");
  p.wait = 0.25;
  ASSERT_TRUE(p.StartRoutine("Ticker"));
  p.InvokeRepeating("Pong", 0.25, 0.25);
  // Fifteen frames are 0.25 s, so the first tick and Pong fall here and are dropped. The second
  // pair is due in frame 30, while the component is disabled, and still arrives.
  t.Frames(15);
  t.Notes();
  p.SetEnabled(false);
  t.Frames(15);
  EXPECT_THAT(t.Notes(), ElementsAre("O disable", "O tick 30", "O pong 30"));

  p.SetEnabled(true);
  t.Obj("O").SetActive(false);
  // Deactivating the object cancels its timed calls at once, with no frame in between. The three
  // notes checked below come from SetEnabled(true), SetActive(false) and SetActive(true), in that
  // order.
  EXPECT_FALSE(p.IsInvoking("Pong"));
  t.Obj("O").SetActive(true);
  t.Frames(60);
  EXPECT_THAT(t.Notes(), ElementsAre("O enable", "O disable", "O enable"))
      << "nothing resumes after reactivation";

  // Starting on an inactive object is refused with a log line; so is a timed call.
  t.Obj("O").SetActive(false);
  EXPECT_FALSE(p.StartRoutine("Ticker"));
  EXPECT_TRUE(
      t.Logged("Routine 'Ticker' not started: object 'O' is inactive", eng::Log::Kind::Info));
  // The refused call is not kept for later: once the object is active again, two frames pass
  // without a ping.
  p.Invoke("Ping", 0.0);
  t.Obj("O").SetActive(true);
  t.Frames(2);
  EXPECT_THAT(t.Notes("O ping"), IsEmpty());
}

TEST(Scheduler, RoutinesStopByNameOrAllAtOnceAndWithTheirObject) {
  TestWorld t;
  ASSERT_TRUE(t.Load("One", kOne));
  Probe& p = t.P("O");
  p.wait = 0.5;
  ASSERT_TRUE(p.StartRoutine("Ticker"));
  ASSERT_TRUE(p.StartRoutine("Once"));
  // Stopping by name leaves the component's other routines alone: Once started with the same 0.5 s
  // wait and still finishes in frame 30.
  p.StopRoutine("Ticker");
  t.Frames(60);
  EXPECT_THAT(t.Notes("O done"), ElementsAre("O done 30"));
  EXPECT_THAT(t.Notes("O tick"), IsEmpty());

  ASSERT_TRUE(p.StartRoutine("Ticker"));
  ASSERT_TRUE(p.StartRoutine("Once"));
  p.StopAllRoutines();
  t.Frames(60);
  EXPECT_THAT(t.Notes(), IsEmpty());

  ASSERT_TRUE(p.StartRoutine("Ticker"));
  // The routine is still waiting when its object is destroyed. It must neither resume nor stay
  // behind, so the scheduler's count has to be back at zero. The reference p must not be used from
  // here on.
  t.world.Destroy(t.Obj("O"));
  t.Frames(60);
  EXPECT_THAT(t.Notes(), ElementsAre("O disable", "O destroy"));
  EXPECT_EQ(t.world.pendingScheduled(), 0u);
}

// A routine that throws ends with an error naming it, whether it throws before its first wait
// or after one; the owner's other routines and the scheduler's count carry on.
struct FailCase {
  bool beforeFirstWait;
  bool standardException;
  const char* logged;
};

class FailingRoutine : public testing::TestWithParam<FailCase> {};

eng::Routine Fails(bool beforeFirstWait, bool standardException) {
  if (!beforeFirstWait) co_await eng::WaitFrame{};
  if (standardException) throw std::runtime_error("the wheel came off");
  throw 7;
}

TEST_P(FailingRoutine, EndsWithAnErrorAndSparesTheRest) {
  const FailCase& c = GetParam();
  TestWorld t;
  ASSERT_TRUE(t.Load("One", kOne));
  Probe& p = t.P("O");
  p.wait = 0.5;
  ASSERT_TRUE(p.StartRoutine("Ticker"));
  p.StartRoutine(Fails(c.beforeFirstWait, c.standardException), "Wheel");
  t.Frames(3);
  EXPECT_TRUE(t.Logged(c.logged, eng::Log::Kind::Error));
  EXPECT_EQ(t.world.pendingScheduled(), 1u);
  t.Frames(30);
  EXPECT_THAT(t.Notes("O tick"), ElementsAre("O tick 30"));
  p.StopRoutine("Wheel");  // a name that has ended stops nothing
  EXPECT_EQ(t.world.pendingScheduled(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Throws, FailingRoutine,
    testing::Values(FailCase{true, true, "routine 'Wheel' failed: the wheel came off"},
                    FailCase{false, true, "routine 'Wheel' failed: the wheel came off"},
                    FailCase{false, false, "routine 'Wheel' failed"}));

}  // namespace
}  // namespace probe

namespace probe {
namespace {

// Waits further out than a minute, and frames that jump far ahead, keep due order.
TEST(Scheduler, DistantCallsAndLongFramesKeepDueOrder) {
  TestWorld t;
  ASSERT_TRUE(t.Load("Three",
                     "objects: [{name: A, components: [{type: Probe}]}, "
                     "{name: B, components: [{type: Probe}]}, "
                     "{name: C, components: [{type: Probe}]}]"));
  t.Notes();
  t.P("A").Invoke("Ping", 100.0);
  t.P("B").InvokeRepeating("Pong", 70.0, 90.0);  // 70, 160, 250 ...
  t.P("C").Invoke("Ping", 0.5);
  t.Frames(60);
  // Notes with a prefix empties the whole list, including the notes it does not return. The three
  // start notes go with it, which is why the next check can expect the Pong alone.
  EXPECT_THAT(t.Notes("C ping"), ElementsAre("C ping 30"));
  // RunFrame takes the length of the frame in seconds. The 60 frames before it made 1 s, so this
  // single long frame, number 61, reaches 70 s.
  t.world.RunFrame(69.0);  // t = 70
  EXPECT_THAT(t.Notes(), ElementsAre("B pong 61"));
  // t = 1070: A at 100 comes first, then B's repeats that fell due (160, 250, ...) in order.
  t.world.RunFrame(1000.0);
  const auto notes = t.Notes();
  // At least one Pong must follow the ping. How many missed repeats are made up within a single
  // frame is left open.
  ASSERT_GE(notes.size(), 2u);
  EXPECT_EQ(notes[0], "A ping 62");
  for (std::size_t i = 1; i < notes.size(); ++i) EXPECT_EQ(notes[i], "B pong 62");
  // A repeating call has to survive a long jump and fire again in the next frame.
  t.world.RunFrame(1000.0);
  EXPECT_THAT(t.Notes(), testing::Contains("B pong 63"));
}

// Waits of any length (past the reach of each ring of buckets, and past the last) fire in the
// first frame at or after their due time and in due order, with short frames and with frames
// that jump past a whole ring.
TEST(Scheduler, WaitsOfAnyLengthFireInTheirFrameInDueOrder) {
  struct Case {
    double step;
    std::vector<double> delays;
  };
  const Case cases[] = {
      {0.7, {0.5, 63.9, 64.1, 100.3, 1000.2, 4095.5, 4170.3}},
      {370.0, {64.1, 4170.3, 70000.9, 262000.1, 263000.7, 300000.3}},
      {50000.0, {4170.3, 263000.7, 1.7e7 + 0.3, 3.1e7 + 0.9}},
  };
  for (const Case& c : cases) {
    std::string yaml = "objects: [";
    for (std::size_t i = 0; i < c.delays.size(); ++i)
      yaml += (i ? ", " : "") + std::string("{name: W") + std::to_string(i) +
              ", components: [{type: Probe}]}";
    TestWorld t;
    ASSERT_TRUE(t.Load("Waits", yaml + "]"));
    // Scheduled in reverse, so due order is not scheduling order.
    for (std::size_t i = c.delays.size(); i-- > 0;)
      t.P("W" + std::to_string(i)).Invoke("Ping", c.delays[i]);
    t.Notes();
    std::vector<std::string> expected;
    for (std::size_t i = 0; i < c.delays.size(); ++i)
      expected.push_back("W" + std::to_string(i) + " ping " +
                         std::to_string(static_cast<long>(std::ceil(c.delays[i] / c.step))));
    std::vector<std::string> seen;
    const auto frames = static_cast<long>(std::ceil(c.delays.back() / c.step)) + 2;
    for (long f = 0; f < frames; ++f) {
      t.world.RunFrame(c.step);
      for (auto& n : t.Notes())
        if (n.find(" ping ") != std::string::npos) seen.push_back(n);
    }
    EXPECT_EQ(seen, expected) << "frames of " << c.step << " s";
  }
}

}  // namespace
}  // namespace probe
