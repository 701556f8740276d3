// Lifecycle of behaviours: wake, enable, start and per-frame callbacks, destruction and lookups.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/support/Support.h"
#include "tests/support/TestWorld.h"

using testing::ElementsAre;
using testing::IsEmpty;

namespace probe {
namespace {

// The singleton comes last in enumeration order, so a start that sees it proves every wake ran
// before any start. Inactive objects and disabled behaviours take their own paths.
const char* kHub = R"(
objects:
  - name: A
    components:
      - {type: Probe, needsSingleton: true}
    children:
      - name: B
        components: [{type: Probe}]
      - name: Off
        active: false
        components: [{type: Probe}]
  - name: Quiet
    components: [{type: Probe, enabled: false}]
  - name: Single
    components: [{type: Singleton}, {type: Probe, label: S}]
)";

// Notes() hands over what was recorded since the last call and empties the record, so each
// expectation covers just the step before it. Off is missing here because its object is inactive,
// and Quiet wakes without an enable because its behaviour is disabled.
TEST(Lifecycle, SceneLoadWakesAndEnablesEverythingBeforeAnyStart) {
  TestWorld t;
  ASSERT_TRUE(t.Load("Hub", kHub));
  EXPECT_THAT(t.Notes(), ElementsAre("A wake", "A enable", "B wake", "B enable", "Quiet wake",
                                     "S wake", "S enable"));
  // Starts wait for the first frame. Quiet gets none, since it is not enabled yet.
  t.Frames(1);
  EXPECT_THAT(t.Notes(), ElementsAre("A start singleton=yes", "B start", "S start"));
  t.Frames(2);
  EXPECT_THAT(t.Notes(), IsEmpty());
}

TEST(Lifecycle, LaterActivationWakesOnceAndStartsBeforeTheFirstUpdate) {
  TestWorld t;
  ASSERT_TRUE(t.Load("Hub", kHub));
  t.Frames(1);
  t.Notes();
  eng::SceneObject& off = t.Obj("A/Off");
  // Set before the activation so that the very first frame of Off is recorded. Obj and P reach
  // inactive objects, which World::Find skips.
  t.P("A/Off").frames = true;
  off.SetActive(true);
  EXPECT_THAT(t.Notes(), ElementsAre("Off wake", "Off enable"));
  t.Frames(1);
  EXPECT_THAT(t.Notes(), ElementsAre("Off start", "Off step 2", "Off update 2", "Off after 2"));

  // Going round again enables and disables only.
  t.P("A/Off").frames = false;
  // Switching the parent takes B and Off with it, parent first. Off keeps its own active flag, so
  // it comes back together with A.
  t.Obj("A").SetActive(false);
  t.Obj("A").SetActive(true);
  t.Frames(1);
  EXPECT_THAT(t.Notes(), ElementsAre("A disable", "B disable", "Off disable", "A enable",
                                     "B enable", "Off enable"));

  // A behaviour woken while disabled starts once it is first enabled.
  t.P("Quiet").SetEnabled(true);
  // Quiet already woke at load, so enabling it records no second wake; the enable comes at once
  // and the start waits for the next frame.
  EXPECT_THAT(t.Notes(), ElementsAre("Quiet enable"));
  t.Frames(1);
  EXPECT_THAT(t.Notes(), ElementsAre("Quiet start"));
}

// The number in a note is the frame, not a count of physics steps: the first step of this test is
// recorded as step 2.
TEST(Lifecycle, PerFrameCallbacksSkipInactiveObjectsAndDisabledBehaviours) {
  TestWorld t;
  ASSERT_TRUE(t.Load("Frames", R"(
objects:
  - name: P
    components: [{type: Probe, frames: true}]
    children:
      - name: C
        components: [{type: Probe, frames: true}]
  - name: Off
    active: false
    components: [{type: Probe, frames: true}]
)"));
  t.Frames(1);  // 1/60 s: no physics step yet
  // The phases go across the whole scene: both starts come before the first update, and both
  // updates before the first after.
  EXPECT_THAT(t.Notes(),
              ElementsAre("P wake", "P enable", "C wake", "C enable", "P start", "C start",
                          "P update 1", "C update 1", "P after 1", "C after 1"));
  t.Frames(1);  // the game time reaches one physics step
  EXPECT_THAT(t.Notes(), ElementsAre("P step 2", "C step 2", "P update 2", "C update 2",
                                     "P after 2", "C after 2"));

  t.P("P").SetEnabled(false);
  t.Frames(1);
  EXPECT_THAT(t.Notes(), ElementsAre("P disable", "C step 3", "C update 3", "C after 3"));

  // Deactivating the object does reach C, unlike disabling P's behaviour above. P records nothing,
  // as its behaviour was already disabled.
  t.Obj("P").SetActive(false);
  t.Frames(3);
  EXPECT_THAT(t.Notes(), ElementsAre("C disable"));

  // A behaviour disabled before the first frame never starts nor updates.
  t.Obj("Off").GetComponent<Probe>()->SetEnabled(false);
  // Activation wakes the behaviour, but its own flag is still false, so no enable follows and
  // nothing is queued to start.
  t.Obj("Off").SetActive(true);
  t.Frames(2);
  EXPECT_THAT(t.Notes(), ElementsAre("Off wake"));
}

TEST(Lifecycle, DestructionHappensAtTheEndOfTheFrameAndEmptiesHandles) {
  TestWorld t;
  ASSERT_TRUE(t.Load("Doomed", R"(
objects:
  - name: Doomed
    components: [{type: Probe, frames: true}]
    children:
      - name: Kid
        components: [{type: Probe}]
  - name: Later
    components: [{type: Probe}]
)"));
  t.Frames(1);
  t.Notes();
  // Handles are taken to the object, its child and its behaviour, since one Destroy call must
  // empty the three of them.
  eng::ObjectHandle doomed = t.Obj("Doomed").handle();
  eng::ObjectHandle kid = t.Obj("Doomed/Kid").handle();
  eng::Handle<Probe> probe = t.P("Doomed").HandleAs<Probe>();
  t.world.Destroy(*doomed);
  EXPECT_TRUE(doomed);
  EXPECT_EQ(t.world.Find("Doomed"), doomed.get()) << "still there until the end of the frame";
  t.Frames(1);
  // Doomed still runs its whole last frame. Then the branch is disabled, parent before child, and
  // destroyed after both disables.
  EXPECT_THAT(t.Notes(),
              ElementsAre("Doomed step 2", "Doomed update 2", "Doomed after 2", "Doomed disable",
                          "Kid disable", "Doomed destroy", "Kid destroy"));
  EXPECT_FALSE(doomed);
  EXPECT_FALSE(kid);
  EXPECT_FALSE(probe);
  EXPECT_EQ(t.world.Find("Doomed"), nullptr);

  // A delayed destruction counts game time: 0.5 s is frame 30 from here at 1/60.
  eng::ObjectHandle later = t.Obj("Later").handle();
  t.world.Destroy(*later, 0.5);
  // 29 frames are 29/60 s, about 0.483 s, which is short of the delay; the next one reaches 30/60
  // = 0.5 s.
  t.Frames(29);
  EXPECT_TRUE(later);
  t.Frames(1);
  EXPECT_FALSE(later);
  EXPECT_THAT(t.Notes(), ElementsAre("Later disable", "Later destroy"));
}

TEST(Lifecycle, DestroyingABehaviourLeavesItsObject) {
  TestWorld t;
  ASSERT_TRUE(
      t.Load("One", "objects: [{name: O, components: [{type: Probe}, {type: Singleton}]}]"));
  t.Frames(1);
  t.Notes();
  eng::Handle<Probe> p = t.P("O").HandleAs<Probe>();
  t.world.Destroy(*p);
  // Unlike a queued object, which Find still returns until the frame ends, a queued behaviour
  // drops out of GetComponent at once.
  EXPECT_EQ(t.Obj("O").GetComponent<Probe>(), nullptr) << "a queued behaviour is no longer found";
  t.Frames(1);
  EXPECT_THAT(t.Notes(), ElementsAre("O disable", "O destroy"));
  EXPECT_FALSE(p);
  EXPECT_NE(t.world.Find("O"), nullptr);
  EXPECT_NE(t.Obj("O").GetComponent<Singleton>(), nullptr);
}

// Enumeration goes depth first, parents before children and siblings in scene order: R1, Panel,
// Deep, R2. The two Panels share a name and a path, so labels tell them apart.
TEST(Lifecycle, LookupsSeeOnlyActiveObjectsInEnumerationOrder) {
  TestWorld t;
  ASSERT_TRUE(t.Load("Look", R"(
objects:
  - name: R1
    tag: Coin
    components: [{type: Probe, label: r1}]
    children:
      - name: Panel
        active: false
        tag: Coin
        components: [{type: Probe, label: hidden}]
      - name: Panel
        tag: Coin
        components: [{type: Probe, label: panel}]
        children:
          - name: Deep
            tag: Coin
            components: [{type: Probe, label: deep}]
  - name: R2
    tag: Coin
    components: [{type: Probe, label: r2}]
  - name: R3
    active: false
    tag: Coin
    components: [{type: Probe, label: r3}]
)"));
  auto labels = [](const std::vector<Probe*>& ps) {
    std::vector<std::string> out;
    for (auto* p : ps) out.push_back(p->label);
    return out;
  };
  auto names = [](const std::vector<eng::SceneObject*>& os) {
    std::vector<std::string> out;
    for (auto* o : os) out.push_back(o->path());
    return out;
  };
  EXPECT_THAT(labels(t.world.FindObjectsOfType<Probe>()), ElementsAre("r1", "panel", "deep", "r2"));
  EXPECT_THAT(names(t.world.FindAllWithTag("Coin")),
              ElementsAre("R1", "R1/Panel", "R1/Panel/Deep", "R2"));
  EXPECT_EQ(t.world.FindWithTag("Coin")->path(), "R1");
  EXPECT_EQ(t.world.FindObjectOfType<Probe>()->label, "r1");

  // A bare name also matches below the roots, a path is followed from a root, and a leading slash
  // is accepted. An inactive root, a missing child and an empty query find nothing.
  struct Case {
    const char* query;
    const char* label;  // nullptr: nothing found
  } cases[] = {
      {"Panel", "panel"},        {"R1/Panel", "panel"},  // the inactive sibling is skipped
      {"R1/Panel/Deep", "deep"}, {"/R2", "r2"},         {"Deep", "deep"},
      {"R3", nullptr},           {"R1/Nope", nullptr},  {"", nullptr},
  };
  for (const Case& c : cases) {
    eng::SceneObject* o = t.world.Find(c.query);
    if (!c.label) {
      EXPECT_EQ(o, nullptr) << c.query;
    } else {
      ASSERT_NE(o, nullptr) << c.query;
      EXPECT_EQ(o->GetComponent<Probe>()->label, c.label) << c.query;
    }
  }

  // Panel and Deep stay active in themselves, but an inactive ancestor takes them out of lookups.
  t.Obj("R1").SetActive(false);
  EXPECT_THAT(labels(t.world.FindObjectsOfType<Probe>()), ElementsAre("r2"));
  EXPECT_EQ(t.world.Find("R1/Panel/Deep"), nullptr);
}

}  // namespace
}  // namespace probe

namespace {

// Looks up another root's child when it wakes, as a hub finding its panels would.
class Looker : public eng::Component {
 public:
  std::string path;
  bool found = false;
  // The answer is taken once, during the wake, so it shows what could be found at that moment
  // rather than later.
  void OnWake() override { found = world().Find(path) != nullptr; }
};

TEST(Lifecycle, AWakeAtSceneLoadSeesObjectsOfLaterRoots) {
  eng::Registry reg;
  support::RegisterClasses(reg, /*withGame=*/false);
  // Must come before the load: a scene naming an unregistered component type is refused.
  reg.Class<Looker>("Looker").Field("path", &Looker::path);
  auto made = support::MakeWorld(reg);
  eng::World& world = *made;
  support::TempDir dir;
  ASSERT_TRUE(world.LoadSceneNow(dir.Write("Two.yaml", R"(
objects:
  - name: First
    components: [{type: Looker, path: Later/Child}]
  - name: Later
    children:
      - name: Child
  - name: Off
    active: false
    children:
      - name: Hidden
)")));
  // First is the earliest root, so its success means the later roots were built and findable
  // before it woke.
  EXPECT_TRUE(world.Find("First")->GetComponent<Looker>()->found);
  EXPECT_EQ(world.Find("Off/Hidden"), nullptr);
}

}  // namespace
