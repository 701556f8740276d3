// Characters and non-player behaviours: walkers, followers, pedestrians, animals, the child,
// footsteps and drag-to-look.
#include "engine/input/Input.h"
#include "game/tasks/AnimalAI.h"
#include "game/tasks/Child_Anim.h"
#include "game/tasks/FootStepHighlight.h"
#include "tests/game/home/HomeTest.h"

namespace hometest {
namespace {

// Mum starts at the origin, 1 unit from Spot, and Grandpa half a unit from Bench. Door starts off
// and Phone on, the opposite of what the walker's two lists do to them, so a change in either
// comes from the walker.
const char* const kWalk = R"(
name: Walk
objects:
  - {name: Spot, position: [0, 0, 1]}
  - {name: Door, active: false}
  - {name: Phone}
  - name: Mum
    components:
      - {type: Animator}
      - {type: Walk_Handler, target: Spot, Obj_Active: [Door], ObjectDiactive: [Phone]}
  - name: MainCam
    tag: MainCamera
    components: [{type: Camera}]
  - {name: CompanionCam, active: false}
  - {name: Bench, position: [0, 0, -0.5]}
  - name: Grandpa
    components:
      - {type: Animator}
      - {type: Companion_Handler, target: Bench, Speed: 0.01, innercam: CompanionCam}
)";

TEST_F(HomeTest, WalkerStepsAFixedDistancePerFrameAndStaysAtTheTarget) {
  // Set before loading to show that a value left over from an earlier scene does not set the
  // walker off. HomeTest clears the flag again after the test.
  game::Walk_Handler::IsMove = true;
  LoadText(kWalk, "walk.yaml");
  Frames(1);
  EXPECT_FALSE(game::Walk_Handler::IsMove);  // its start clears the flag
  EXPECT_EQ(game::Walk_Handler::instace.get(), &Comp<game::Walk_Handler>("Mum"));

  Frames(3);
  EXPECT_TRUE(Near(Obj("Mum").transform().position(), glm::vec3(0.0f)));
  EXPECT_FALSE(Comp<eng::Animator>("Mum").GetBool("Walk"));

  game::Walk_Handler::IsMove = true;
  // Ten frames cover 0.05 units at both rates, which is 0.005 a frame. Movement scaled by time
  // would go four times as far at 1/30 as at 1/120.
  for (const double step : {1.0 / 30, 1.0 / 120}) {  // per frame whatever the frame rate
    const float z0 = Obj("Mum").transform().position().z;
    for (int i = 0; i < 10; ++i) world->RunFrame(step);
    EXPECT_NEAR(Obj("Mum").transform().position().z - z0, 0.05f, 1e-5f);
  }
  EXPECT_TRUE(Comp<eng::Animator>("Mum").GetBool("Walk"));
  EXPECT_TRUE(Active("Door"));
  EXPECT_FALSE(Active("Phone"));

  // The loop above already used 20 frames, so this ends 20 frames past arrival and would show any
  // overshoot.
  Frames(200);  // 1 unit needs 200 frames in all
  EXPECT_TRUE(Near(Obj("Mum").transform().position(), glm::vec3(0, 0, 1)));
  Obj("Phone").SetActive(true);
  Frames(5);
  EXPECT_TRUE(Near(Obj("Mum").transform().position(), glm::vec3(0, 0, 1)));
  // Arriving does not clear Walk; the walker stands at its target with the animation flag still
  // set.
  EXPECT_TRUE(Comp<eng::Animator>("Mum").GetBool("Walk"));
  EXPECT_FALSE(Active("Phone"));  // the lists are applied again every frame
}

TEST_F(HomeTest, CompanionSwitchesToItsOwnCameraWhileItsFlagIsSet) {
  LoadText(kWalk, "walk.yaml");
  Frames(2);
  EXPECT_TRUE(Comp<eng::Camera>("MainCam").enabled());
  game::Companion_Handler::IsMove = true;
  Frames(10);
  EXPECT_TRUE(Active("CompanionCam"));
  // Only the Camera component is switched off, so this looks at enabled() and not at whether the
  // object is active.
  EXPECT_FALSE(Comp<eng::Camera>("MainCam").enabled());
  // Ten frames at a Speed of 0.01 make 0.1 units towards Bench, which lies at -0.5, so the
  // companion is still on its way.
  EXPECT_NEAR(Obj("Grandpa").transform().position().z, -0.1f, 1e-5f);
  EXPECT_TRUE(Near(Obj("Mum").transform().position(), glm::vec3(0.0f)));  // its own flag
}

TEST_F(HomeTest, FollowerKeepsAWorldOffsetAndTheFollowedRotation) {
  LoadText(R"(
name: Follow
objects:
  - {name: Player, position: [1, 0, 0], rotation: [0, 90, 0]}
  - name: Cat
    active: false
    components: [{type: NPCFollow, _player: Player, IsFollowing: true, x: 0, y: 0, z: 2}]
  - name: Dog
    components: [{type: NPCFollow, _player: Player, x: -1, y: 0, z: 0}]
)",
           "follow.yaml");
  // Dog wakes with the scene and is moved under Player at once, hence the longer path. Its offset
  // of -1 from the player's x of 1 puts it at the origin.
  eng::SceneObject* dog = world->Find("Player/Dog");  // taken along while the scene wakes
  ASSERT_NE(dog, nullptr);
  EXPECT_TRUE(Near(dog->transform().position(), glm::vec3(0, 0, 0)));
  // An inactive object has not woken yet, so Cat becomes a child of Player only now. It has to be
  // looked up after this call, by its new path.
  Obj("Cat").SetActive(true);
  eng::SceneObject* cat = world->Find("Player/Cat");
  ASSERT_NE(cat, nullptr);  // carried as a child
  // The player is turned by 90 degrees, so an offset in the player's own axes would put the cat
  // beside it along x. It lies along the world's z instead.
  EXPECT_TRUE(Near(cat->transform().position(), glm::vec3(1, 0, 2)));
  Frames(1);
  Obj("Player").transform().SetPosition(glm::vec3(5, 0, 0));
  Obj("Player").transform().SetEulerAngles(glm::vec3(0, 180, 0));
  Frames(1);
  // As a plain child the cat would have swung round with the player's turn. A following one has
  // its world offset set anew, giving (5, 0, 0) + (0, 0, 2).
  EXPECT_TRUE(Near(cat->transform().position(), glm::vec3(5, 0, 2)));  // not turned
  EXPECT_TRUE(SameRotation(cat->transform().rotation(), Obj("Player").transform().rotation()));
  // Not following, but carried as a child: it keeps its distance and turns with the player.
  EXPECT_NEAR(glm::length(dog->transform().position() - glm::vec3(5, 0, 0)), 1.0f, 1e-4f);
}

// Impostor carries the word as its tag and CarDodge as its name, so the two hits tell apart which
// of them the pedestrian goes by. Both start 20 units away, clear of the walker.
TEST_F(HomeTest, PedestrianFallsOnlyWhenHitByTheBodyNamedCarDodge) {
  LoadText(R"(
name: Street
objects:
  - name: Walker
    components:
      - {type: Animator}
      - {type: BoxCollider}
      - {type: Civilain_Handler, hitSound: Ouch}
  - {name: Ouch, active: false, components: [{type: AudioSource, clip: ouch}]}
  - name: Impostor
    tag: CarDodge
    position: [20, 0, 0]
    components: [{type: BoxCollider}, {type: Rigidbody, isKinematic: true}]
  - name: CarDodge
    position: [-20, 0, 0]
    components: [{type: BoxCollider}, {type: Rigidbody, isKinematic: true}]
)",
           "street.yaml");
  // The handle turns false once the object is destroyed, so it can still be asked at the end, when
  // a reference to the walker would dangle.
  const eng::ObjectHandle walker = Obj("Walker").handle();
  Frames(1);
  Obj("Impostor").transform().SetPosition(glm::vec3(0.5f, 0, 0));
  Frames(3);
  ASSERT_TRUE(walker);
  EXPECT_FALSE(Comp<eng::Animator>("Walker").GetBool("Dead"));
  EXPECT_FALSE(Active("Ouch"));

  Obj("CarDodge").transform().SetPosition(glm::vec3(-0.5f, 0, 0));
  // Stops at the first frame in which the walker has fallen. It is removed 0.006 s later, less
  // than one frame of 1/60 s, so running a fixed three frames could leave no Walker to look at.
  for (int i = 0; i < 3 && !Comp<eng::Animator>("Walker").GetBool("Dead"); ++i) Frames(1);
  ASSERT_TRUE(walker);  // falls first, goes 0.006 s later
  EXPECT_TRUE(Comp<eng::Animator>("Walker").GetBool("Dead"));
  EXPECT_TRUE(Active("Ouch"));
  Frames(1);
  EXPECT_FALSE(walker);
}

// The two animals differ only in n, so any difference in what they play comes from it.
const char* const kAnimals = R"(
name: Farm
objects:
  - name: Cow
    components:
      - {type: LegacyAnimation, clips: [eat, idle], lengths: [1, 1]}
      - {type: AnimalAI, _animtion: [eat, idle]}
  - name: Goat
    components:
      - {type: LegacyAnimation, clips: [eat, idle], lengths: [1, 1]}
      - {type: AnimalAI, n: 2, _animtion: [eat, idle]}
)";

TEST_F(HomeTest, AnimalAlternatesItsClipsAndAnAnimalAtTwoNeverPlays) {
  LoadText(kAnimals, "farm.yaml");
  Frames(1);
  // The first clip is due about two seconds in: the looks at 1.9 s and 2.1 s lie on either side of
  // it. After that, looks four seconds apart find the other clip each time.
  Seconds(1.9);
  EXPECT_EQ(Comp<eng::LegacyAnimation>("Cow").playing, "");
  Seconds(0.2);
  EXPECT_EQ(Comp<eng::LegacyAnimation>("Cow").playing, "eat");
  EXPECT_TRUE(Logged("Eat"));
  Seconds(4.0);
  EXPECT_EQ(Comp<eng::LegacyAnimation>("Cow").playing, "idle");
  EXPECT_TRUE(Logged("Idle_1"));
  Seconds(4.0);
  EXPECT_EQ(Comp<eng::LegacyAnimation>("Cow").playing, "eat");

  // Ten seconds have passed, enough for the cow to play three clips.
  EXPECT_EQ(Comp<eng::LegacyAnimation>("Goat").playing, "");
  EXPECT_EQ(Comp<game::AnimalAI>("Goat").n, 2);
}

TEST_F(HomeTest, ChildWakesUpAtTheBedAndPlaysOtherStatesInPlace) {
  LoadText(R"(
name: Bedroom
objects:
  - {name: ChildsleepPos, position: [3, 1, 0], rotation: [0, 90, 0]}
  - name: Child
    components: [{type: Animator}, {type: Child_Anim}]
)",
           "bedroom.yaml");
  Frames(1);
  auto& child = Comp<game::Child_Anim>("Child");
  // A state other than "WakeUp" plays where the child stands, here still the origin.
  child.Anim_Play("Yawn");
  EXPECT_EQ(Comp<eng::Animator>("Child").currentState, "Yawn");
  EXPECT_TRUE(Near(Obj("Child").transform().position(), glm::vec3(0.0f)));

  // The scene gives Child_Anim no field for the bed; the child takes position and rotation from
  // the object named ChildsleepPos before it is seen in this state.
  child.Anim_Play("WakeUp");
  EXPECT_EQ(Comp<eng::Animator>("Child").currentState, "WakeUp");
  EXPECT_TRUE(Near(Obj("Child").transform().position(), glm::vec3(3, 1, 0)));
  EXPECT_TRUE(SameRotation(Obj("Child").transform().rotation(),
                           Obj("ChildsleepPos").transform().rotation()));

  // Without the bed the state still plays, and the missing object is named.
  Obj("ChildsleepPos").SetActive(false);
  // Switching the bed off is enough to make it count as missing, because the lookup does not find
  // inactive objects.
  child.Anim_Play("WakeUp");
  EXPECT_TRUE(Logged("Child_Anim on 'Child': \"WakeUp\" needs"));
}

TEST_F(HomeTest, FootstepsLightOneAfterAnotherAndBadRowsAreReported) {
  LoadText(R"(
name: Path
templates:
  Step:
    name: "Step${index}"
    components: [{type: SpriteRenderer, sprite: foot}]
objects:
  - {template: Step, repeat: 4}
  - name: Trail
    components: [{type: FootStepHighlight, footsprite: [Step0, Step1, Step2, Step3], directionspeed: 0.25}]
  - name: Stuck
    components: [{type: FootStepHighlight, footsprite: [Step0], directionspeed: 0}]
  - name: Bare
    components: [{type: FootStepHighlight, footsprite: [], directionspeed: 1}]
)",
           "path.yaml");
  // Both reports are there before the first frame, so bad rows show up on loading and not when the
  // first step would light.
  EXPECT_TRUE(Logged("FootStepHighlight on 'Stuck': field 'directionspeed' must be above 0"));
  EXPECT_TRUE(Logged("FootStepHighlight on 'Bare': field 'footsprite' is empty"));
  Frames(1);
  // Returns the index of the one green step, or -1 when none is lit, and requires each of the
  // others to be plain white. A step that failed to go back to white is therefore caught as well.
  auto lit = [&] {
    int green = -1;
    for (int i = 0; i < 4; ++i) {
      const glm::vec4 c = Comp<eng::SpriteRenderer>("Step" + std::to_string(i)).color;
      if (c == glm::vec4(0, 1, 0, 1)) {
        EXPECT_EQ(green, -1) << "two lit";
        green = i;
      } else {
        EXPECT_EQ(c, glm::vec4(1.0f));
      }
    }
    return green;
  };
  // Starts a little after a change of step, so each further 0.25 s falls within the next step's
  // turn and not on the edge between two. After Step3 the light goes back to Step0.
  Seconds(0.51);
  std::vector<int> seen{lit()};
  for (int i = 0; i < 4; ++i) {
    Seconds(0.25);
    seen.push_back(lit());
  }
  EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 0, 1}));
  // With an interval of 0 the repeating call is not started at all.
  EXPECT_FALSE(Comp<game::FootStepHighlight>("Stuck").IsInvoking("pointing"));
}

TEST_F(HomeTest, DragToLookTurnsThePivotAndKeepsTheOffsetInItsBounds) {
  LoadText(R"(
name: Look
objects:
  - name: Pivot
    rotation: [20, 0, 0]
    components: [{type: PlayerCamRotation, rotationSpeed: 10}]
)",
           "look.yaml");
  Frames(1);
  eng::Input& in = world->input();
  Frames(1);
  // HomeTest puts the shared offset back to 0 after each test; here it is raised to its lower
  // bound without any mouse movement.
  EXPECT_FLOAT_EQ(eng::ThirdPersonCamera::verticalLookOffset, 10.0f);  // -MinY at the least

  in.SetAxis("Mouse X", 0.5f);
  in.SetAxis("Mouse Y", -1.0f);  // up: a higher offset
  // The axis values hold until set again, so both frames see them: yaw gains 2 x 0.5 x 10 = 10
  // degrees and the offset goes from 10 to 10 + 2 x 1 x 10 = 30.
  Frames(2);
  const glm::vec3 e = Obj("Pivot").transform().eulerAngles();
  EXPECT_NEAR(e.y, 10.0f, 1e-3f);
  // Vertical movement goes into the camera's offset alone; the pivot keeps the pitch of 20 it has
  // in the scene.
  EXPECT_NEAR(e.x, 20.0f, 1e-3f);
  EXPECT_NEAR(e.z, 0.0f, 1e-3f);
  EXPECT_FLOAT_EQ(eng::ThirdPersonCamera::verticalLookOffset, 30.0f);
  // Five more frames would add 50 and reach 80, so the offset stops at its upper bound of 40. Ten
  // frames the other way would take off 100 and stop at 10.
  Frames(5);
  EXPECT_FLOAT_EQ(eng::ThirdPersonCamera::verticalLookOffset, 40.0f);
  in.SetAxis("Mouse Y", 1.0f);
  Frames(10);
  EXPECT_FLOAT_EQ(eng::ThirdPersonCamera::verticalLookOffset, 10.0f);
}

}  // namespace
}  // namespace hometest
