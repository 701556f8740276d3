// Overlap events through the world: enter, stay and leave on both sides of a trigger pair, the
// rigid body rule, silence on disable and deactivation, and collision enter for solid pairs.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/physics/Physics.h"
#include "tests/support/TestWorld.h"

using testing::ElementsAre;
using testing::IsEmpty;

namespace probe {
namespace {

// One physics step per three frames of 1/60 s is awkward to count; a frame of exactly one
// physics step keeps the events readable.
constexpr double kStep = 0.02;

std::string Pair(const std::string& zone, const std::string& body, const std::string& extra = "") {
  return R"(
objects:
  - name: Zone
    components:
      - {type: Probe}
      - )" +
         zone + R"(
  - name: Ball
    position: [10, 0, 0]
    components:
      - {type: Probe}
      - )" +
         body + "\n" + extra;
}

struct PhysicsWorld : TestWorld {
  void Steps(int n) {
    for (int i = 0; i < n; ++i) world.RunFrame(kStep);
  }
  void Place(const std::string& path, float x) { Obj(path).transform().SetPosition({x, 0, 0}); }
};

TEST(Physics, TriggersRaiseEnterStayAndLeaveOnBothSides) {
  PhysicsWorld t;
  ASSERT_TRUE(t.Load("P", Pair("{type: BoxCollider, isTrigger: true, size: [2, 2, 2]}",
                               "{type: SphereCollider, radius: 0.5}\n      - {type: Rigidbody}")));
  t.Steps(1);
  t.Notes();
  t.Place("Ball", 0.5f);
  t.Steps(1);
  EXPECT_THAT(t.Notes(), ElementsAre("Zone enter Ball", "Ball enter Zone"));
  t.Steps(2);
  EXPECT_THAT(t.Notes(),
              ElementsAre("Zone stay Ball", "Ball stay Zone", "Zone stay Ball", "Ball stay Zone"));
  t.Place("Ball", 5.0f);
  t.Steps(2);
  EXPECT_THAT(t.Notes(), ElementsAre("Zone leave Ball", "Ball leave Zone"));
}

TEST(Physics, BodyOnEitherSideOrAParentCountsNoBodyNoEvents) {
  struct Case {
    const char* name;
    std::string zone, ball, extra;
    bool events;
  } cases[] = {
      {"no body", "{type: BoxCollider, isTrigger: true}", "{type: SphereCollider}", "", false},
      {"body on the trigger", "{type: BoxCollider, isTrigger: true}\n      - {type: Rigidbody}",
       "{type: SphereCollider}", "", true},
      {"kinematic body", "{type: BoxCollider, isTrigger: true}",
       "{type: CapsuleCollider}\n      - {type: Rigidbody, isKinematic: true}", "", true},
      {"body on an unrelated object", "{type: BoxCollider, isTrigger: true}", "{type: Singleton}",
       R"(    children:
      - name: Kid
        components: [{type: SphereCollider}]
  - name: Holder
    components: [{type: Rigidbody}]
)",
       false},
  };
  for (const Case& c : cases) {
    PhysicsWorld t;
    ASSERT_TRUE(t.Load("P", Pair(c.zone, c.ball, c.extra))) << c.name;
    t.Place("Ball", 0.0f);
    t.Steps(2);
    EXPECT_EQ(!t.Notes("Zone enter").empty(), c.events) << c.name;
  }

  // A collider under a body's object belongs to that body.
  PhysicsWorld t;
  ASSERT_TRUE(t.Load("P", R"(
objects:
  - name: Zone
    components: [{type: Probe}, {type: BoxCollider, isTrigger: true}]
  - name: Car
    position: [0, 0, 0]
    components: [{type: Probe}, {type: Rigidbody}]
    children:
      - name: Bumper
        components: [{type: Probe}, {type: SphereCollider}]
)"));
  t.Steps(1);
  EXPECT_THAT(t.Notes("Zone enter"), ElementsAre("Zone enter Bumper"));
  // The body's object hears its child collider's events too.
  t.Place("Car", 50.0f);
  t.Steps(1);
  EXPECT_THAT(t.Notes(), ElementsAre("Zone leave Bumper", "Bumper leave Zone", "Car leave Zone"));
}

TEST(Physics, DisablingAColliderOrDeactivatingItsObjectRaisesNoLeave) {
  for (bool deactivate : {false, true}) {
    PhysicsWorld t;
    ASSERT_TRUE(t.Load("P", Pair("{type: BoxCollider, isTrigger: true}",
                                 "{type: SphereCollider}\n      - {type: Rigidbody}")));
    t.Place("Ball", 0.0f);
    t.Steps(2);
    t.Notes();
    if (deactivate) {
      t.Obj("Ball").SetActive(false);
    } else {
      t.Obj("Ball").GetComponent<eng::SphereCollider>()->SetEnabled(false);
    }
    t.Steps(3);
    EXPECT_THAT(t.Notes("Zone"), IsEmpty()) << "deactivate " << deactivate;
    EXPECT_EQ(t.world.Cache<eng::Physics>().pairCount(), 0u);
    // Coming back inside is a fresh enter.
    if (deactivate) {
      t.Obj("Ball").SetActive(true);
    } else {
      t.Obj("Ball").GetComponent<eng::SphereCollider>()->SetEnabled(true);
    }
    t.Steps(1);
    EXPECT_THAT(t.Notes("Zone"), ElementsAre("Zone enter Ball")) << "deactivate " << deactivate;
  }
}

TEST(Physics, SolidPairsRaiseCollisionEnterOnce) {
  PhysicsWorld t;
  ASSERT_TRUE(t.Load(
      "P", Pair("{type: BoxCollider}", "{type: SphereCollider}\n      - {type: Rigidbody}")));
  t.Place("Ball", 0.0f);
  t.Steps(3);
  EXPECT_THAT(t.Notes(),
              ElementsAre("Zone wake", "Zone enable", "Ball wake", "Ball enable", "Zone start",
                          "Ball start", "Zone collide Ball", "Ball collide Zone"));
  t.Place("Ball", 9.0f);
  t.Steps(2);
  EXPECT_THAT(t.Notes(), IsEmpty());
}

TEST(Physics, AHandlerThatSwapsCollidersDoesNotMisdirectTheStepsEvents) {
  // Zone's first enter switches Far off and Spare on within the step: Spare may take Far's place
  // in the pair finder, and must not receive the events of Far's pair.
  PhysicsWorld t;
  ASSERT_TRUE(t.Load("P", R"(
objects:
  - name: Zone
    components:
      - {type: Probe, toggleOnEnter: true, other: Far, spawn: Spare}
      - {type: BoxCollider, isTrigger: true, size: [4, 4, 4]}
      - {type: Rigidbody}
  - name: Gate
    components: [{type: Probe}, {type: SphereCollider}]
  - name: Far
    position: [1, 0, 0]
    components: [{type: Probe}, {type: SphereCollider}]
  - name: Spare
    active: false
    position: [100, 0, 0]
    components: [{type: Probe}, {type: SphereCollider}]
)"));
  t.Steps(1);
  EXPECT_THAT(t.Notes("Zone enter"), ElementsAre("Zone enter Gate"));
  EXPECT_THAT(t.Notes("Spare"), IsEmpty());
  t.Steps(2);
  EXPECT_THAT(t.Notes("Zone enter"), IsEmpty());
  EXPECT_THAT(t.Notes("Spare"), IsEmpty());
}

}  // namespace
}  // namespace probe
