// Driving, riding and flying to the parking spot, failure zones and the road's helpers, played on
// the task fixture's road (level 2).
#include "engine/kits/BikeCamera.h"
#include "engine/kits/BikeController.h"
#include "engine/physics/Collider.h"
#include "game/tasks/BikePlayerHandler.h"
#include "game/tasks/Car_Controller.h"
#include "game/tasks/TyreBlastAnim.h"
#include "tests/game/tasks/TasksFixture.h"

namespace taskstest {
namespace {

// Rides the vehicles of level 2's road into its zones and checks the hand-over between the parked
// dummy, the live vehicle and the player on foot. Each Ride row ties a vehicle index to the scene
// objects that belong to it, so one test body can serve bikes, van and helicopter. Mount starts a
// level on a row and rides off; a test then moves the live vehicle onto a zone and lets frames run
// until the effect shows. The remaining tests cover music, blinking text, the tyre blast, the
// arrow and the rider, mostly by checking just before and just after the moment of change.
struct Ride {
  int vehicle;
  const char* live;
  const char* dummy;
  const char* camera;
  const char* controls;
  bool bike;
};

// A row's place in this table is not its vehicle index: kRides[2] is the van, which is vehicle 3.
// Vehicle 1 has no row here and is used by the rider tests further down. Both bikes share one
// camera and one set of controls.
const Ride kRides[] = {
    {0, "Vehicles/BikeRig0/Scooter0", "Vehicles/ParkedRig0/ParkedScooter0", "BikeCamera",
     "UI/Controls/BikeControls", true},
    {2, "Vehicles/BikeRig2/HeavyBike", "Vehicles/ParkedRig2/ParkedHeavyBike", "BikeCamera",
     "UI/Controls/BikeControls", true},
    {3, "Vehicles/VanRig/Van", "Vehicles/ParkedVanRig/ParkedVan", "VanCamera",
     "UI/Controls/VanControls", false},
    {4, "Vehicles/HeliRig/Helicopter", "Vehicles/ParkedHeliRig/ParkedHelicopter", "HeliCamera",
     "UI/Controls/HeliControls", false},
};

class VehiclesTest : public TasksTest {
 protected:
  // Starts the level on the vehicle and rides off.
  void Mount(int level, const Ride& r) {
    Play(level, r.vehicle);
    Obj("Levels/Level2").SetActive(true);  // the road's zones, at any level
    hub().rideOn();
    Frames(1);
    // ASSERT_TRUE can only be used in a function returning void, and on failure it leaves Mount
    // alone, not the calling test.
    ASSERT_TRUE(Shown(r.live));
  }
  // Runs frames until the flag holds, at most n.
  template <class F>
  int FramesUntil(F holds, int n = 20) {
    // A frame runs before the first check, so the result is the number of frames used, from 1 to
    // n. It is -1 if the flag never held, which is why callers ask for a value above 0.
    for (int i = 1; i <= n; ++i) {
      Frames(1);
      if (holds()) return i;
    }
    return -1;
  }
};

TEST_F(VehiclesTest, ParkingLeavesTheDummyAtTheSpotAndThePlayerOnFoot) {
  // Both levels are needed because the carrying pose differs: after parking its weight is 0 at
  // level 1 and 1 at level 2.
  for (int level : {1, 2}) {
    for (const Ride& r : kRides) {
      SCOPED_TRACE(std::string(r.live) + " at level " + std::to_string(level));
      Mount(level, r);
      MoveTo(r.live, "Levels/Level2/Parking");
      // The empty panel is the sign that parking has been handled; the checks below would be too
      // early before it shows.
      ASSERT_GT(FramesUntil([&] { return Active("UI/EmptyPanel"); }), 0);

      const eng::Transform& spot = Obj("Levels/Level2/Parking").transform();
      EXPECT_TRUE(Shown(r.dummy));
      EXPECT_TRUE(hubtest::Near(Obj(r.dummy).transform().position(), spot.position()));
      EXPECT_TRUE(hubtest::SameRotation(Obj(r.dummy).transform().rotation(), spot.rotation()));
      EXPECT_EQ(Obj("Levels/Level2/Parking").activeSelf(), !r.bike)
          << "only the bike hides the zone";
      EXPECT_FALSE(Active(r.live));
      EXPECT_FALSE(Active(r.camera));
      EXPECT_FALSE(Comp<eng::Canvas>(r.controls).enabled());

      // The player gets off at the object tagged "RidePos", not at the parking spot where the
      // dummy stands.
      eng::SceneObject* door = world->FindWithTag("RidePos");
      ASSERT_NE(door, nullptr);
      EXPECT_TRUE(Shown("Player"));
      EXPECT_TRUE(Shown("PlayerCamera"));
      EXPECT_TRUE(
          hubtest::Near(Obj("Player").transform().position(), door->transform().position()));
      EXPECT_TRUE(Comp<eng::Canvas>("UI/Controls/WalkControls").enabled());
      EXPECT_FLOAT_EQ(CarryWeight(), level > 1 ? 1.0f : 0.0f);
      // Navigation has to be given the walking player and his camera again, as the vehicle and its
      // camera are now hidden. The pointers are compared, so an equal copy would not do.
      auto& nav = *hub().navigation_system;
      EXPECT_EQ(nav.playerController.get(), &Obj("Player"));
      EXPECT_EQ(nav.playerCamera.get(), Obj("PlayerCamera").GetComponent<eng::Camera>());
    }
  }
}

TEST_F(VehiclesTest, FailureZoneSlowsTimeAndFailsNinetenthsOfASecondOfGameTimeLater) {
  for (const Ride& r : kRides) {
    SCOPED_TRACE(r.live);
    Mount(2, r);
    MoveTo(r.live, "Levels/Level2/FailZone");
    ASSERT_GT(FramesUntil([&] { return game::Game_Controller::isfailed; }), 0);
    EXPECT_FALSE(Comp<eng::Canvas>(r.controls).enabled());
    EXPECT_DOUBLE_EQ(world->timeScale(), 0.3);
    const double failedAt = world->time().time;
    // The wait is measured in game time and ends after 2 s, so a message that never comes fails
    // the test instead of hanging it.
    while (!Active("UI/LevelfailMsg") && world->time().time < failedAt + 2.0) {
      EXPECT_DOUBLE_EQ(world->timeScale(), 0.3);
      Frames(1);
    }
    // At scale 0.3 a frame of 1/60 s advances game time by 0.005 s, so the tolerance of 0.006
    // allows for one frame. The 0.9 s take about 3 s of real time.
    EXPECT_NEAR(world->time().time - failedAt, 0.9, 0.006);
    EXPECT_DOUBLE_EQ(world->timeScale(), 0.001) << "the hub's own failure scale follows";
  }
}

TEST_F(VehiclesTest, OtherZonesChangeNothingOnEntry) {
  // Starts on the van, which is row 2 of the table.
  Mount(2, kRides[2]);
  MoveTo(kRides[2].live, "Levels/Level2/WrongWayZone");
  Frames(3);
  EXPECT_TRUE(Shown(kRides[2].live));
  EXPECT_FALSE(game::Game_Controller::isfailed);
  EXPECT_DOUBLE_EQ(world->timeScale(), 1.0);
}

TEST_F(VehiclesTest, MusicSwitchedOffInTheMenuStaysOffWhileDriving) {
  for (bool off : {false, true}) {
    SCOPED_TRACE(off ? "music off" : "music on");
    game::MainMenu::IsMusicOff = off;
    Play(2, 3);
    EXPECT_EQ(Active("Audio/Music"), !off);
    // Riding silences the music whatever the menu says. Switching the van off below brings it back
    // only if the menu had left it on.
    hub().rideOn();
    EXPECT_FALSE(Active("Audio/Music"));
    Obj("Vehicles/VanRig/Van").SetActive(false);
    EXPECT_EQ(Active("Audio/Music"), !off);
  }
}

TEST_F(VehiclesTest, LeavingTheParkingZoneResetsTheBarAndTheWrongWayZoneHidesTheArrow) {
  Mount(2, kRides[2]);
  auto& car = Comp<game::Car_Controller>("Vehicles/VanRig/Van");
  // Calls the handler directly, so no physics step is needed and each zone's effect is seen alone.
  // Leaving the failure zone comes first and must change nothing; after that parking takes only
  // the bar away and the wrong-way zone only the arrow.
  car.OnTriggerLeave(Comp<eng::BoxCollider>("Levels/Level2/FailZone"));
  EXPECT_TRUE(Active("UI/ParkingBar"));
  EXPECT_TRUE(Active("Levels/Level2/Arrow"));
  car.OnTriggerLeave(Comp<eng::BoxCollider>("Levels/Level2/Parking"));
  EXPECT_FLOAT_EQ(Comp<eng::Image>("UI/ParkingBar/Fill").fillAmount, 0.0f);
  EXPECT_FALSE(Active("UI/ParkingBar"));
  EXPECT_TRUE(Active("Levels/Level2/Arrow"));
  car.OnTriggerLeave(Comp<eng::BoxCollider>("Levels/Level2/WrongWayZone"));
  EXPECT_FALSE(Active("Levels/Level2/Arrow"));
}

TEST_F(VehiclesTest, DriveCompletionStopsTheClockThenCompletesSixSecondsLater) {
  Mount(2, kRides[2]);
  auto& car = Comp<game::Car_Controller>("Vehicles/VanRig/Van");
  ASSERT_TRUE(car.StartRoutine("Level_Completed"));
  // The clock stops 1 s after the routine starts, checked at 0.95 s and 1.05 s. The payment
  // follows 6 s later, at 7 s, and is checked at 6.95 s and 7.05 s.
  Seconds(0.95);
  EXPECT_FALSE(game::Walk_Handler::IsMove);
  EXPECT_TRUE(game::Timer::GameStarted);
  Seconds(0.1);
  EXPECT_TRUE(game::Walk_Handler::IsMove);
  EXPECT_FALSE(game::Timer::GameStarted);
  Seconds(5.9);
  EXPECT_EQ(Key("Coins"), 0);
  Seconds(0.1);
  EXPECT_EQ(Key("Coins"), 500);
}

TEST_F(VehiclesTest, WrongWayTextBlinksWithAOneSecondPeriodStartingHidden) {
  Load(2);
  Frames(1);  // starts
  const char* text = "UI/HUD/WrongWayText";
  // The pairs stand on the edges of half-second phases of 30 frames: shown at 29, hidden from 30
  // to 59, shown from 60 to 89, hidden at 90. Frames are counted from the one that started the
  // scene.
  const std::pair<int, bool> at[] = {{29, true}, {30, false}, {59, false},
                                     {60, true}, {89, true},  {90, false}};
  int frame = 0;
  for (auto [until, shown] : at) {
    // The table holds absolute frame numbers, so only the difference is run: 29, then 1, then 29
    // and so on.
    Frames(until - frame);
    frame = until;
    EXPECT_EQ(Obj(text).activeSelf(), shown) << "frame " << until;
  }
}

TEST_F(VehiclesTest, TyreBlastOpensAndShutsTheDoorThenPutsThePlayerAtTheSpawn) {
  Play(2);
  // The player starts hidden and far off, so being visible at the spawn at the end can only be the
  // routine's work.
  Obj("Player").transform().SetPosition({0, 0, -50});
  Obj("Player").SetActive(false);
  Obj("Levels/Level2/TyreBlast").SetActive(true);
  auto& door = Comp<eng::Animator>("Props/DummyCar/DriverDoor");
  // The door opens at 6.5 s and shuts at 8 s. The waits add up to 6.45, 6.55, 7.95 and 8.05 s, one
  // check on each side of both moments.
  Seconds(6.45);
  EXPECT_FALSE(door.GetBool("LeftDoorOpen"));
  Seconds(0.1);
  EXPECT_TRUE(door.GetBool("LeftDoorOpen"));
  Seconds(1.4);
  EXPECT_TRUE(door.GetBool("LeftDoorOpen"));
  EXPECT_FALSE(Active("Player"));
  Seconds(0.1);
  EXPECT_FALSE(door.GetBool("LeftDoorOpen"));
  EXPECT_TRUE(Active("UI/EmptyPanel"));
  EXPECT_FALSE(Active("DummyCamera"));
  EXPECT_TRUE(Active("Player"));
  EXPECT_TRUE(Active("PlayerCamera"));
  const eng::Transform& spawn = Obj("Levels/Level2/PlayerSpawn").transform();
  EXPECT_TRUE(hubtest::Near(Obj("Player").transform().position(), spawn.position()));
  EXPECT_TRUE(hubtest::SameRotation(Obj("Player").transform().rotation(), spawn.rotation()));
}

TEST_F(VehiclesTest, TyreBlastHiddenEarlyDoesNothingMore) {
  Play(2);
  Obj("Levels/Level2/TyreBlast").SetActive(true);
  Seconds(3.0);
  Obj("Levels/Level2/TyreBlast").SetActive(false);
  // Runs on to 9 s, past both the opening at 6.5 s and the hand-over at 8 s. The dummy camera
  // being still on shows that the hand-over never came.
  Seconds(6.0);
  EXPECT_FALSE(Comp<eng::Animator>("Props/DummyCar/DriverDoor").GetBool("LeftDoorOpen"));
  EXPECT_TRUE(Active("DummyCamera"));
}

TEST_F(VehiclesTest, PointerFindsTheNextTargetWhenItsOwnIsDestroyed) {
  Play(2);
  Frames(1);
  // The position is copied and the direction is read anew at each call of facing(), because the
  // arrow turns during the test.
  const glm::vec3 arrow = Obj("Levels/Level2/Arrow").transform().position();
  auto facing = [&] { return Obj("Levels/Level2/Arrow").transform().forward(); };
  const glm::vec3 first = Obj("Levels/Level2/Parking/Target").transform().position();
  EXPECT_TRUE(hubtest::Near(facing(), glm::normalize(first - arrow)));

  eng::SceneObject& next = world->CreateObject("NextTarget");
  // The tag is how the arrow finds a new target. Placed 10 units along x from the arrow, this one
  // makes the expected direction exactly (1, 0, 0).
  next.SetTag("target");
  next.transform().SetPosition(arrow + glm::vec3(10, 0, 0));
  world->Destroy(Obj("Levels/Level2/Parking/Target"));
  Frames(2);
  EXPECT_TRUE(hubtest::Near(facing(), glm::vec3(1, 0, 0)));
}

TEST_F(VehiclesTest, RiderIsTheBoyOnlyForTheFirstCharacter) {
  // Only 0 gives the boy; 1, 2 and even -1 seat the girl.
  for (int character : {0, 1, 2, -1}) {
    SCOPED_TRACE(character);
    Play(2, 1, character);
    hub().rideOn();
    Frames(1);
    const bool boy = character == 0;
    const std::string bike = "Vehicles/BikeRig1/Scooter1";
    EXPECT_EQ(Obj(bike + "/PizzaBoy").activeSelf(), boy);
    EXPECT_EQ(Obj(bike + "/PizzaGirl").activeSelf(), !boy);
    // The controller and the camera must both hold the body of the rider that is shown, not that
    // of the hidden one.
    eng::SceneObject* body = &Obj(bike + (boy ? "/PizzaBoy/BoyBody" : "/PizzaGirl/GirlBody"));
    EXPECT_EQ(Comp<eng::BikeController>(bike).rider.get(), body);
    EXPECT_EQ(Comp<eng::BikeCamera>("BikeCamera").rider.get(), body);
    EXPECT_EQ(Comp<eng::BikeCamera>("BikeCamera").target.get(), &Obj(bike));
  }
}

TEST_F(VehiclesTest, BikeIndexPastTheSwitchersListIsReportedAndTheRiderStillSits) {
  Play(2, 1);
  // Set after Play() so that the level starts normally, and before the bike is switched on, which
  // is when the handler looks the index up.
  game::Character_Selection::character_no = 7;
  Obj("Vehicles/BikeRig1").SetActive(true);
  Obj("Vehicles/BikeRig1/Scooter1").SetActive(true);
  Frames(1);
  EXPECT_TRUE(
      Logged("BikePlayerHandler on 'Vehicles/BikeRig1/Scooter1': field 'bike_Switch' has "
             "no bike at index 7"));
  // The bad index costs only the entry in the switcher's list; the choice of rider does not depend
  // on it.
  EXPECT_TRUE(Obj("Vehicles/BikeRig1/Scooter1/PizzaBoy").activeSelf());
  // Parking with no bike at that index still lets the player off.
  MoveTo("Vehicles/BikeRig1/Scooter1", "Levels/Level2/Parking");
  Frames(3);
  EXPECT_TRUE(Active("Player"));
}

TEST_F(VehiclesTest, WheelMeshTurnsWithItsWheel) {
  Play(2, 0);
  hub().rideOn();
  Frames(1);
  // The wheel is turned by hand, so the mesh can only match it by copying its rotation in the next
  // frame.
  Obj("Vehicles/BikeRig0/Scooter0/FrontWheel").transform().SetEulerAngles({45, 0, 0});
  Frames(1);
  EXPECT_TRUE(
      hubtest::SameRotation(Obj("Vehicles/BikeRig0/Scooter0/WheelMesh").transform().rotation(),
                            Obj("Vehicles/BikeRig0/Scooter0/FrontWheel").transform().rotation()));
}

}  // namespace
}  // namespace taskstest
