// Home errands: doors, the desk, the bag, the uniform, the water splash and traffic clean-up.
#include "engine/physics/Collider.h"
#include "game/tasks/Table_Obj.h"
#include "game/tasks/WaterSplashing.h"
#include "tests/game/home/HomeTest.h"

namespace hometest {
namespace {

// Puts an Animator and a Door_Action on one object and points `_door` at that Animator, so a test
// reads the played state and the hidden flag from the same object. `_this` is set to arm the door;
// `inner` decides whether "DoorInside" or "DoorOutside" is expected to play.
eng::SceneObject& MakeDoor(eng::World& w, const std::string& name, bool inner) {
  eng::SceneObject& o = w.CreateObject(name);
  auto& anim = o.AddComponent<eng::Animator>();
  auto& door = o.AddComponent<game::Door_Action>();
  door._door = anim.HandleAs<eng::Animator>();
  door._this = true;
  door.innertriger = inner;
  return o;
}

TEST_F(HomeTest, OneDoorOperationOpensEveryArmedDoorOnce) {
  Play(0);
  eng::SceneObject& front = MakeDoor(*world, "FrontDoor", false);
  eng::SceneObject& back = MakeDoor(*world, "BackDoor", true);
  eng::SceneObject& lamp = world->CreateObject("Lamp");
  lamp.SetActive(false);
  // The lamp starts inactive, so its activation can only come from the door that lists it.
  front.GetComponent<game::Door_Action>()->ActiveObjs = {lamp.handle()};

  hub().Door_open();
  // 0.9 s falls short of the one second delay and the further 0.2 s makes 1.1 s, just past it. The
  // two waits bracket the delay without relying on the exact frame.
  Seconds(0.9);
  EXPECT_EQ(front.GetComponent<eng::Animator>()->currentState, "");
  EXPECT_TRUE(lamp.activeSelf());  // at once, the door only after a second
  Seconds(0.2);
  EXPECT_EQ(front.GetComponent<eng::Animator>()->currentState, "DoorOutside");
  EXPECT_EQ(back.GetComponent<eng::Animator>()->currentState, "DoorInside");
  EXPECT_FALSE(front.activeSelf());
  EXPECT_FALSE(back.activeSelf());
}

// Each row calls Open() directly and reads the player's angles at once, with no frame in between,
// so the levelling has to happen inside the call.
TEST_F(HomeTest, DoorLevelsThePlayerOnlyWhenPitched) {
  struct Case {
    glm::vec3 start;  // the player's Euler angles before the door opens
    bool knob;        // a knob to face, straight ahead on +x
    glm::vec3 want;
  };
  const Case cases[] = {
      {{30, 50, 10}, false, {0, 50, 0}},  // pitched: upright, yaw kept, roll dropped
      {{0, 50, 10}, false, {0, 50, 10}},  // upright: left as it stands
      {{0, 0, 0}, true, {0, 90, 0}},      // upright facing the knob keeps the knob's yaw
  };
  Play(0);
  eng::Transform& player = Obj("Player").transform();
  for (const Case& c : cases) {
    // With the player back at the origin, the knob at (3, 0, 0) lies exactly along +x, which is
    // the yaw of 90 wanted in the third row.
    player.SetPosition(glm::vec3(0.0f));
    player.SetEulerAngles(c.start);
    eng::SceneObject& door = MakeDoor(*world, "Door", false);
    eng::SceneObject& knob = world->CreateObject("Knob");
    knob.transform().SetPosition(glm::vec3(3, 0, 0));
    if (c.knob) door.GetComponent<game::Door_Action>()->door_knob = knob.handle();
    door.GetComponent<game::Door_Action>()->Open();
    const glm::vec3 e = player.eulerAngles();
    EXPECT_TRUE(Near(e, c.want)) << e.x << " " << e.y << " " << e.z;
    // The pair is removed and a frame run before the next row, which builds a door and knob under
    // the same names.
    world->Destroy(door);
    world->Destroy(knob);
    Frames(1);
  }
}

TEST_F(HomeTest, DeskCompletionStopsTheClockAndCompletesTwoSecondsLater) {
  Play(0);
  eng::SceneObject& desk = world->CreateObject("Desk");
  eng::SceneObject& keyboard = world->CreateObject("Keyboard", &desk);
  keyboard.SetActive(false);
  auto& table = desk.AddComponent<game::Table_Obj>();
  table.keyboard = keyboard.handle();

  ASSERT_TRUE(table.StartRoutine("keyboard_On"));
  Seconds(0.9);
  EXPECT_FALSE(keyboard.activeSelf());
  Seconds(0.2);
  EXPECT_TRUE(keyboard.activeSelf());

  // The flag has to be true beforehand, or the check after the routine starts would pass without
  // the routine having stopped anything.
  ASSERT_TRUE(game::Timer::GameStarted);
  ASSERT_TRUE(table.StartRoutine("Level_Completed"));
  // No frame has run yet, so the clock must stop in the part of the routine before its first wait.
  EXPECT_FALSE(game::Timer::GameStarted);
  Seconds(1.9);
  EXPECT_FALSE(Active("UI/LevelCompMsg"));
  Seconds(0.2);
  EXPECT_TRUE(Active("UI/LevelCompMsg"));
}

// Movable bodies are parked away from the trigger zones (bag at z 0, uniform at z 5, clean-up at z
// 20), so nothing fires until a test moves one. Uniform and Child/Body name the same material,
// which lets a change made by one be read through the other.
const char* const kErrands = R"(
name: Errands
objects:
  - name: Assets
    children:
      - {name: ChildCloth, components: [{type: Material, mainTexture: pyjamas}]}
  - name: Hand
    tag: Hand
    position: [50, 0, 0]
    components:
      - {type: SphereCollider, isTrigger: true}
      - {type: Rigidbody, isKinematic: true}
  - name: Car
    tag: TrafficCar
    position: [-50, 0, 0]
    components:
      - {type: BoxCollider}
      - {type: Rigidbody, isKinematic: true}
  - name: OwnCar
    tag: Player
    position: [-50, 0, 10]
    components:
      - {type: BoxCollider}
      - {type: Rigidbody, isKinematic: true}
  - name: CleanUp
    position: [0, 0, 20]
    components:
      - {type: BoxCollider, isTrigger: true, size: [4, 4, 4]}
      - {type: DestoryObject}
  - name: Bag
    components:
      - {type: BoxCollider, isTrigger: true}
      - {type: SchoolBagPick, ChildBag: Child/Bag, Active_obj: [Hint]}
  - name: Uniform
    position: [0, 0, 5]
    components:
      - {type: BoxCollider, isTrigger: true}
      - {type: Uniformchange, Uniform: school_uniform, _material: Assets/ChildCloth, Active_obj: [Hint2]}
  - name: Child
    children:
      - {name: Bag, active: false}
      - {name: Body, components: [{type: MeshRenderer, material: Assets/ChildCloth}]}
  - {name: Hint, active: false}
  - {name: Hint2, active: false}
  - name: Splash
    active: false
    components:
      - {type: SpriteRenderer, sprite: splash}
      - {type: WaterSplashing}
)";

TEST_F(HomeTest, BagAndUniformArePickedUpByTheHandOnly) {
  LoadText(kErrands, "errands.yaml");
  Frames(1);
  // Another body at the bag picks nothing.
  Obj("Car").transform().SetPosition(glm::vec3(0.0f));
  // Two frames of 1/60 s cover 0.033 s, more than one 0.02 s physics step, so the triggers get to
  // see the moved body.
  Frames(2);
  EXPECT_TRUE(Active("Bag"));

  // The car is still on the bag when the hand arrives, so the pick-up is due to the hand alone.
  Obj("Hand").transform().SetPosition(glm::vec3(0.0f));
  Frames(2);
  EXPECT_FALSE(Active("Bag"));
  EXPECT_TRUE(Active("Child/Bag"));
  EXPECT_TRUE(Active("Hint"));

  Obj("Hand").transform().SetPosition(glm::vec3(0, 0, 5));
  Frames(2);
  EXPECT_FALSE(Active("Uniform"));
  EXPECT_TRUE(Active("Hint2"));
  EXPECT_EQ(Comp<eng::MeshRenderer>("Child/Body").material->mainTexture, "school_uniform");
}

TEST_F(HomeTest, CleanUpZoneSwitchesOffTrafficCarsOnly) {
  LoadText(kErrands, "errands.yaml");
  Frames(1);
  Obj("Car").transform().SetPosition(glm::vec3(0, 0, 20));
  // The zone is 4 wide around x 0, so x 0 and x 1 are both inside it. The cars differ in their
  // tag, and that must decide which one is switched off.
  Obj("OwnCar").transform().SetPosition(glm::vec3(1, 0, 20));
  Frames(2);
  EXPECT_FALSE(Active("Car"));
  EXPECT_TRUE(Active("OwnCar"));
  EXPECT_TRUE(world->log().Seen("car disable"));
}

TEST_F(HomeTest, WaterSplashFlickersAndGoesFourSecondsAfterItsActivation) {
  LoadText(kErrands, "errands.yaml");
  Frames(1);
  Seconds(1.0);  // activation, not the scene's start, sets the clock
  Obj("Splash").SetActive(true);
  auto& sprite = Comp<eng::SpriteRenderer>("Splash");
  // The handle turns false once the object is destroyed, so the end can be checked without
  // touching the object or its sprite.
  const eng::ObjectHandle splash = Obj("Splash").handle();
  Frames(1);  // its start
  bool flipped = false;
  for (int i = 0; i < 30; ++i) {
    Frames(1);
    // The flip may be undone on a later frame, so one sighting over the 30 frames is remembered.
    flipped = flipped || sprite.flipX;
  }
  EXPECT_TRUE(flipped);
  // The 31 frames already run are about 0.52 s; 3.4 s more makes 3.92 s, just under the four, and
  // the next 0.2 s passes them.
  Seconds(3.4);
  EXPECT_TRUE(splash);
  Seconds(0.2);
  EXPECT_FALSE(splash);
}

}  // namespace
}  // namespace hometest
