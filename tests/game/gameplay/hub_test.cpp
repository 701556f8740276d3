// The hub's start-up and player modes, played on the gameplay fixture scene.
#include "tests/game/gameplay/HubFixture.h"

#include "engine/physics/Collider.h"
#include "game/gameplay/Vechicle_Handler.h"

namespace hubtest {
namespace {

// Indexed by vehicle number: the tests take kParked[v] as the model chosen by
// Character_Selection::character_no = v, so the order of the entries matters.
const char* const kParked[] = {
    "Vehicles/ParkedRig0/ParkedScooter0", "Vehicles/ParkedRig1/ParkedScooter1",
    "Vehicles/ParkedRig2/ParkedHeavyBike", "Vehicles/ParkedVanRig/ParkedVan",
    "Vehicles/ParkedHeliRig/ParkedHelicopter"};

struct ParkedCase {
  int vehicle;
  int character;
};

// GoogleTest finds this through argument-dependent lookup and uses it to describe the values of a
// failing case; without it the struct would be printed as raw bytes.
void PrintTo(const ParkedCase& c, std::ostream* os) {
  *os << "vehicle " << c.vehicle << ", character " << c.character;
}

class HubParkedTest : public HubTest, public ::testing::WithParamInterface<ParkedCase> {};

// Load sets the carried-over choices and runs the wakes, and the single frame runs the starts, so
// the checks see the scene as it stands when the cutscene begins: level and start camera on,
// player and walking controls still off.
TEST_P(HubParkedTest, ParksOnlyTheChosenModelAtTheLevelsSpawnAndStartsTheLevel) {
  const auto [vehicle, character] = GetParam();
  Load(2, vehicle, character);
  Frames(1);

  const eng::Transform& spawn = Obj("Levels/Level2/VehicleSpawn").transform();
  for (int v = 0; v < 5; ++v) {
    eng::SceneObject& model = Obj(kParked[v]);
    EXPECT_EQ(model.activeInHierarchy(), v == vehicle) << kParked[v];
    if (v == vehicle) {
      EXPECT_TRUE(Near(model.transform().position(), spawn.position()));
      EXPECT_TRUE(SameRotation(model.transform().rotation(), spawn.rotation()));
    }
  }
  EXPECT_EQ(Active("Player/DadModel"), character == 0);
  EXPECT_EQ(Active("Player/MumModel"), character == 1);
  EXPECT_EQ(Comp<eng::Animator>("Player").avatar, character == 0 ? "DadAvatar" : "MumAvatar");

  // The rest of the start-up runs whatever the vehicle.
  EXPECT_TRUE(Shown("Levels/Level2/Cutscene"));
  EXPECT_FALSE(Active("Levels/Level1"));
  EXPECT_TRUE(Active("StartCamera"));
  EXPECT_TRUE(Active("UI/EmptyPanel"));
  EXPECT_FALSE(Active("Player"));
  EXPECT_FALSE(Active("PlayerCamera"));
  EXPECT_FALSE(Comp<eng::Canvas>("UI/Controls/WalkControls").enabled());
  EXPECT_EQ(hub().level_no, 2);
  EXPECT_EQ(hub().navigation_system.get(),
            Obj("NavExtra").GetComponent<eng::NavigationMarkerSystem>());
}

// Vehicles 5 and -1 lie outside the five models. For them the loop expects each parked model to be
// hidden, while the remaining checks still expect a normal start-up.
INSTANTIATE_TEST_SUITE_P(Vehicles, HubParkedTest,
                         ::testing::Values(ParkedCase{0, 0}, ParkedCase{1, 1}, ParkedCase{2, 0},
                                           ParkedCase{3, 1}, ParkedCase{4, 0}, ParkedCase{5, 1},
                                           ParkedCase{-1, 0}));

// The start-up routine is still waiting for the timeline when skip ends the cutscene and opens the
// objective panel. Game_Start then closes that panel. If the routine went on regardless, it would
// open the panel again about a second in, over a running level, so the test waits past that point.
TEST_F(HubTest, SkipBeforeTheCutsceneEndsIsNotUndoneByTheRoutineLater) {
  Load(0);
  Frames(1);
  hub().skip();
  EXPECT_FALSE(Active("Levels/Level0/Cutscene"));
  EXPECT_TRUE(Active("UI/ObjectivePanel"));

  hub().Game_Start();
  Seconds(2.0);  // past the 1 s timeline
  EXPECT_FALSE(Active("UI/ObjectivePanel"));
  EXPECT_FALSE(Active("Levels/Level0/Cutscene"));
}

TEST_F(HubTest, CutsceneEndsAfterItsTimelineAndALateSkipDoesNoHarm) {
  Load(1);  // a 2 s timeline
  Frames(1);
  // The two waits fall on either side of the 2 s timeline, at about 1.9 s and 2.1 s. The margin
  // keeps the one extra frame from mattering.
  Seconds(1.9);
  EXPECT_TRUE(Active("Levels/Level1/Cutscene"));
  EXPECT_FALSE(Active("UI/ObjectivePanel"));
  Seconds(0.2);
  EXPECT_FALSE(Active("Levels/Level1/Cutscene"));
  EXPECT_TRUE(Active("UI/ObjectivePanel"));

  hub().skip();
  EXPECT_FALSE(Active("Levels/Level1/Cutscene"));
  EXPECT_TRUE(Active("UI/ObjectivePanel"));
}

TEST_F(HubTest, GameStartPutsThePlayerAtTheSpawnWithCameraControlsAndMarkers) {
  Load(3);
  Frames(1);
  // The marker canvas is switched off here, and timeup is set to true below, so that the later
  // checks can pass only if Game_Start itself changes them.
  Comp<eng::Canvas>("UI/NavCanvas").SetEnabled(false);
  hub().skip();
  // Taken after skip, so that a click sound from skipping would not be counted as the one
  // Game_Start plays.
  const int clicks = Comp<eng::AudioSource>("Audio/Click").playCount;
  game::Timer::timeup = true;
  hub().Game_Start();

  EXPECT_FALSE(Active("StartCamera"));
  EXPECT_FALSE(Active("UI/ObjectivePanel"));
  EXPECT_TRUE(Active("UI/EmptyPanel"));
  EXPECT_FALSE(Active("DummyPlayer"));
  EXPECT_TRUE(Active("Player"));
  EXPECT_TRUE(Active("PlayerCamera"));
  EXPECT_TRUE(Comp<eng::Canvas>("UI/Controls/WalkControls").enabled());
  EXPECT_TRUE(Comp<eng::Canvas>("UI/NavCanvas").enabled());
  EXPECT_TRUE(Active("UI/HUD"));
  EXPECT_TRUE(game::Timer::GameStarted);
  EXPECT_FALSE(game::Timer::timeup);
  EXPECT_EQ(Comp<eng::AudioSource>("Audio/Click").playCount, clicks + 1);

  const eng::Transform& spawn = Obj("Levels/Level3/PlayerSpawn").transform();
  EXPECT_TRUE(Near(Obj("Player").transform().position(), spawn.position()));
  EXPECT_TRUE(SameRotation(Obj("Player").transform().rotation(), spawn.rotation()));

  auto& nav = *hub().navigation_system;
  EXPECT_EQ(nav.playerCamera.get(), Obj("PlayerCamera").GetComponent<eng::Camera>());
  EXPECT_EQ(nav.playerController.get(), &Obj("Player"));
}

// Each pass reloads the scene through Play, so a marker shown for level 0 cannot carry over to the
// levels after it.
TEST_F(HubTest, OnlyLevelZeroShowsItsRideMarkerAtTheStart) {
  for (int level = 0; level < 5; ++level) {
    SCOPED_TRACE(level);
    Play(level);
    EXPECT_EQ(Active("Levels/Level" + std::to_string(level) + "/RidePos/RideMarker"), level == 0);
  }
}

TEST_F(HubTest, SoundAndMusicFollowTheMenuSwitchesFromTheFirstFrame) {
  const struct {
    bool soundOff, musicOff;
  } cases[] = {{false, false}, {false, true}, {true, false}, {true, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << "sound off " << c.soundOff << ", music off " << c.musicOff);
    // The switches are static and are set before Load, because the wakes already apply them: the
    // first two checks run before any frame. Music is checked again after the starts, which must
    // not turn it back on.
    game::MainMenu::IsSoundOff = c.soundOff;
    game::MainMenu::IsMusicOff = c.musicOff;
    Load(0);
    EXPECT_EQ(Active("Audio/Sound"), !c.soundOff);
    EXPECT_EQ(Active("Audio/Music"), !c.musicOff);
    Frames(1);
    EXPECT_EQ(Active("Audio/Music"), !c.musicOff);
  }
}

// ---- riding ----

struct RideCase {
  int vehicle;
  const char* body;
  const char* parked;
  const char* pose;  // where the body is placed
  const char* camera;
  // Differs from camera for the van: VanCamera is the object switched on, while its child Lens
  // holds the Camera component that navigation is given.
  const char* cameraComponent;
  const char* controls;
};

void PrintTo(const RideCase& c, std::ostream* os) {
  *os << "vehicle " << c.vehicle;
}

class HubRideTest : public HubTest, public ::testing::WithParamInterface<RideCase> {};

TEST_P(HubRideTest, RideOnSwapsTheParkedModelForTheVehicle) {
  const RideCase& c = GetParam();
  Play(0, c.vehicle);
  // The pose is copied before rideOn. Obj returns the live object, so reading the transform
  // afterwards would compare against whatever the ride had done to it.
  const glm::vec3 posePosition = Obj(c.pose).transform().position();
  const glm::quat poseRotation = Obj(c.pose).transform().rotation();
  auto* main = Obj("NavMain").GetComponent<eng::NavigationMarkerSystem>();
  auto* extra = Obj("NavExtra").GetComponent<eng::NavigationMarkerSystem>();
  ASSERT_EQ(hub().navigation_system.get(), extra);

  hub().rideOn();

  EXPECT_FALSE(Active("Player"));
  EXPECT_FALSE(Active("PlayerCamera"));
  EXPECT_FALSE(Comp<eng::Canvas>("UI/Controls/WalkControls").enabled());
  EXPECT_FALSE(Comp<eng::BoxCollider>("Levels/Level0/RidePos").enabled());
  EXPECT_FALSE(Active("Levels/Level0/RidePos/RideMarker"));

  eng::SceneObject& body = Obj(c.body);
  EXPECT_TRUE(body.activeInHierarchy());
  EXPECT_FALSE(Active(c.parked));
  EXPECT_TRUE(Near(body.transform().position(), posePosition));
  EXPECT_TRUE(SameRotation(body.transform().rotation(), poseRotation));
  EXPECT_TRUE(Active(c.camera));
  EXPECT_TRUE(Comp<eng::Canvas>(c.controls).enabled());

  auto* camera = Obj(c.cameraComponent).GetComponent<eng::Camera>();
  EXPECT_EQ(hub().navigation_system.get(), extra);
  EXPECT_EQ(extra->playerCamera.get(), camera);
  EXPECT_EQ(extra->playerController.get(), &body);
  // NavExtra is handed the new camera and body for each vehicle. NavMain gets them for vehicle 0
  // alone and otherwise keeps empty references.
  if (c.vehicle == 0) {
    EXPECT_EQ(main->playerCamera.get(), camera);
    EXPECT_EQ(main->playerController.get(), &body);
  } else {
    EXPECT_FALSE(main->playerCamera);
    EXPECT_FALSE(main->playerController);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Vehicles, HubRideTest,
    ::testing::Values(
        RideCase{0, "Vehicles/BikeRig0/Scooter0", "Vehicles/ParkedRig0/ParkedScooter0",
                 "Vehicles/ParkedRig0/ParkedScooter0", "BikeCamera", "BikeCamera",
                 "UI/Controls/BikeControls"},
        RideCase{1, "Vehicles/BikeRig1/Scooter1", "Vehicles/ParkedRig1/ParkedScooter1",
                 "Vehicles/ParkedRig1/ParkedScooter1", "BikeCamera", "BikeCamera",
                 "UI/Controls/BikeControls"},
        RideCase{2, "Vehicles/BikeRig2/HeavyBike", "Vehicles/ParkedRig2/ParkedHeavyBike",
                 "Vehicles/ParkedRig2/ParkedHeavyBike", "BikeCamera", "BikeCamera",
                 "UI/Controls/BikeControls"},
        RideCase{3, "Vehicles/VanRig/Van", "Vehicles/ParkedVanRig/ParkedVan",
                 "Vehicles/ParkedVanRig/ParkedVan/DriverSide", "VanCamera", "VanCamera/Lens",
                 "UI/Controls/VanControls"},
        RideCase{4, "Vehicles/HeliRig/Helicopter", "Vehicles/ParkedHeliRig/ParkedHelicopter",
                 "Vehicles/ParkedHeliRig/ParkedHelicopter", "HeliCamera", "HeliCamera",
                 "UI/Controls/HeliControls"}));

// Vehicle 7 matches no record, so there is nothing to ride, yet the walker and the ride trigger
// are switched off as usual. Callers therefore end up with neither a walker nor a vehicle.
TEST_F(HubTest, RideOnWithAnUnknownVehicleOnlyHidesTheWalker) {
  Play(0, 7);
  hub().rideOn();
  EXPECT_FALSE(Active("Player"));
  EXPECT_FALSE(Comp<eng::BoxCollider>("Levels/Level0/RidePos").enabled());
  for (const char* body :
       {"Vehicles/BikeRig0/Scooter0", "Vehicles/VanRig/Van", "Vehicles/HeliRig/Helicopter"})
    EXPECT_FALSE(Shown(body)) << body;
}

// Two sources are deliberately at odds in the rows: character_no picks the body, the three flags
// pick camera and controls. With index 3 and the bike flag, the van appears with the bike's
// camera. With van and heli both set, the van's camera is used, and with no flag set the body
// appears without either.
TEST_F(HubTest, VehicleControlsTakeCameraFromTheFlagsAndBodyFromTheIndex) {
  const struct {
    int vehicle;
    bool bike, van, heli;
    const char* body;
    const char* camera;  // null: no camera or controls
    const char* controls;
    const char* line;
  } cases[] = {
      {2, false, false, false, "Vehicles/BikeRig2/HeavyBike", nullptr, nullptr,
       "Bike FalseVan FalseHeli False"},
      {3, true, false, false, "Vehicles/VanRig/Van", "BikeCamera", "UI/Controls/BikeControls",
       "Bike TrueVan FalseHeli False"},
      {0, false, true, true, "Vehicles/BikeRig0/Scooter0", "VanCamera", "UI/Controls/VanControls",
       "Bike FalseVan TrueHeli True"},
      {4, false, false, true, "Vehicles/HeliRig/Helicopter", "HeliCamera",
       "UI/Controls/HeliControls", "Bike FalseVan FalseHeli True"},
  };
  const char* cameras[] = {"BikeCamera", "VanCamera", "HeliCamera"};
  const char* overlays[] = {"UI/Controls/BikeControls", "UI/Controls/VanControls",
                            "UI/Controls/HeliControls"};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    Play(0, c.vehicle);
    // The flags are static and Play does not set them, so each row writes all three; otherwise
    // values from the row before would leak in.
    game::Character_Selection::bike_Selected = c.bike;
    game::Character_Selection::Van_Selected = c.van;
    game::Character_Selection::Heli_Selected = c.heli;
    // Unlike rideOn, vehicle_controls shows the body where it already stands, does not hide the
    // parked model and leaves navigation pointing at Player.
    const glm::vec3 before = Obj(c.body).transform().position();

    hub().vehicle_controls(true);

    EXPECT_FALSE(Active("Player"));
    EXPECT_FALSE(Comp<eng::Canvas>("UI/Controls/WalkControls").enabled());
    EXPECT_TRUE(Shown(c.body));
    EXPECT_TRUE(Near(Obj(c.body).transform().position(), before));
    EXPECT_TRUE(Active(kParked[c.vehicle]));  // the parked model stays
    for (int i = 0; i < 3; ++i) {
      // The null check has to come first, since comparing a std::string with a null pointer is
      // undefined. In the row without a camera, chosen is then false for all three.
      const bool chosen = c.camera && std::string(cameras[i]) == c.camera;
      EXPECT_EQ(Active(cameras[i]), chosen) << cameras[i];
      EXPECT_EQ(Comp<eng::Canvas>(overlays[i]).enabled(), chosen) << overlays[i];
    }
    EXPECT_TRUE(world->log().Seen(c.line));
    EXPECT_EQ(hub().navigation_system->playerController.get(), &Obj("Player"));
  }
}

TEST_F(HubTest, CarActiveHidesTheWalkerAndTheDummyCar) {
  Play(3);
  hub().CarActive();
  EXPECT_TRUE(Active("UI/EmptyPanel"));
  EXPECT_FALSE(Active("Player"));
  EXPECT_FALSE(Active("PlayerCamera"));
  EXPECT_FALSE(Comp<eng::Canvas>("UI/Controls/WalkControls").enabled());
  EXPECT_FALSE(Active("Props/DummyCar"));
}

TEST_F(HubTest, DoorOpenOpensOnlyDoorsThePlayerHasEntered) {
  Play(0);
  auto makeDoor = [&](const std::string& name, bool entered, bool inner) {
    eng::SceneObject& o = world->CreateObject(name);
    auto& anim = o.AddComponent<eng::Animator>();
    auto& door = o.AddComponent<game::Door_Action>();
    door._door = anim.HandleAs<eng::Animator>();
    door._this = entered;
    door.innertriger = inner;
    return &o;
  };
  // The doors differ in both flags. Front is entered with innertriger false and should play
  // DoorOutside; back has innertriger true but was not entered, so its animator and its object
  // must stay as they were.
  eng::SceneObject* front = makeDoor("FrontDoor", true, false);
  eng::SceneObject* back = makeDoor("BackDoor", false, true);

  hub().Door_open();
  EXPECT_EQ(Comp<eng::Animator>("Player").currentState, "DoorOpen");
  // The player's own animation changes at once, but the doors follow after a delay, which this
  // wait of 1.1 s covers.
  Seconds(1.1);
  EXPECT_EQ(front->GetComponent<eng::Animator>()->currentState, "DoorOutside");
  EXPECT_FALSE(front->activeSelf());
  EXPECT_EQ(back->GetComponent<eng::Animator>()->currentState, "");
  EXPECT_TRUE(back->activeSelf());
}

TEST_F(HubTest, NextDialogActsOnTheLastConversationAndIsHarmlessWithout) {
  Play(0);
  hub().OnClickNextDialog();  // none published

  eng::SceneObject& talk = world->CreateObject("Talk");
  // Adding the component is enough to make it the conversation the hub acts on: no frame runs
  // before the next call. Dialogs is filled in afterwards, as it is read when the dialog advances.
  auto& conversation = talk.AddComponent<game::Conversation_Handler>();
  conversation.Dialogs = {"Wake up!", "Five more minutes"};
  Obj("UI/DialogPanel").SetActive(true);

  hub().OnClickNextDialog();
  EXPECT_EQ(conversation.n, 1);
  EXPECT_EQ(Comp<eng::Label>("UI/DialogPanel/DialogBox/DialogText").text, "Five more minutes");
  // The second of two lines is already showing, so this step runs past the end: it closes the
  // dialog box and deactivates the conversation's object.
  hub().OnClickNextDialog();
  EXPECT_FALSE(talk.activeSelf());
  EXPECT_FALSE(Active("UI/DialogPanel/DialogBox"));
}

// ---- hand-back routines ----

TEST_F(HubTest, HandBackRoutinesRestoreTheirPlayerAfterTheirWait) {
  const struct {
    const char* op;
    double wait;
    const char* remark;  // hidden at the end, or null
    const char* body;
    const char* camera;
  } cases[] = {
      {"Stirringtask", 3.5, "Props/tasting_not_good", "Chef", "ChefCamera"},
      {"Grillingtask", 3.0, "Props/tasting_good", "Chef", "ChefCamera"},
      {"level4Delivery", 3.0, nullptr, "Player", "PlayerCamera"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.op);
    Play(3);
    // The scene is put by hand into the state these routines end: player, camera and controls off,
    // start camera on. Each later check thus depends on the routine having changed something back.
    Obj("Player").SetActive(false);
    Obj("PlayerCamera").SetActive(false);
    Obj("UI/Controls").SetActive(false);
    Obj("StartCamera").SetActive(true);
    ASSERT_EQ(eng::CallOperation(hub(), c.op, {}), "");

    // The checks bracket the wait: for 3.5 s, nothing may have changed at 3.4 s, and all of it
    // must be done by 3.6 s.
    Seconds(c.wait - 0.1);
    EXPECT_FALSE(Active(c.body));
    EXPECT_TRUE(Active("StartCamera"));
    Seconds(0.2);
    EXPECT_TRUE(Active(c.body));
    EXPECT_TRUE(Active(c.camera));
    EXPECT_TRUE(Active("UI/Controls"));
    EXPECT_FALSE(Active("StartCamera"));
    if (c.remark) {
      EXPECT_FALSE(Active(c.remark));
      // The other remark has to stay visible, which shows that each routine hides its own one and
      // not both.
      EXPECT_TRUE(Active(std::string(c.remark) == "Props/tasting_good" ? "Props/tasting_not_good"
                                                                       : "Props/tasting_good"));
    }
  }
  EXPECT_TRUE(world->log().Seen("level 3"));
}

// ---- bad scene data ----

TEST_F(HubTest, ShortArraysAndMissingReferencesRefuseTheScene) {
  const std::string path = dir.Write("hub_short_arrays.yaml", R"(objects:
  - name: Level0
    active: false
  - name: Hub
    components:
      - type: Game_Controller
        Levels: [Level0]
        PlayerModels: [Level0]
)");
  EXPECT_FALSE(world->LoadSceneNow(path));
  const std::string error = LastError();
  const std::string at = path + ":6: object 'Hub' component 'Game_Controller' field ";
  for (const std::string& part :
       {path +
            ":7: object 'Hub' component 'Game_Controller' field 'Levels': needs 5 entries, has 1",
        at + "'levelsTimeline': needs 5 entries, has 0",
        path + ":8: object 'Hub' component 'Game_Controller' field 'PlayerModels': needs 2 " +
            "entries, has 1",
        at + "'EmptyPanel': is required and names no object",
        at + "'ObjectivePanel': is required and names no object"})
    EXPECT_NE(error.find(part), std::string::npos) << part << "\nin:\n" << error;
  // A refused scene leaves nothing behind, not even Level0, which is valid by itself.
  EXPECT_TRUE(world->roots().empty());
}

// Out-of-range carry-over choices are only known at run time: named at wake, and every step
// that would need them is skipped.
TEST_F(HubTest, OutOfRangeChoicesAreNamedAtWakeAndSkipped) {
  Load(7, 9, 5);
  // Searches error entries alone, so the same words logged as plain information would not satisfy
  // the checks.
  auto seen = [&](const std::string& part) {
    for (const auto& line : world->log().lines())
      if (line.kind == eng::Log::Kind::Error && line.text.find(part) != std::string::npos)
        return true;
    return false;
  };
  EXPECT_TRUE(seen("LevelSelectionHandler.Level_No is 7; story levels are 0 to 4"));
  EXPECT_TRUE(seen("Player_Selection.character_no is 5; characters are 0 and 1"));

  Frames(2);
  for (const char* op : {"skip", "Game_Start", "rideOn", "CarActive", "Door_open", "LevelCompleted",
                         "LevelFailed", "Level_Resumed", "Pause", "Resume", "Sound", "Music",
                         "OnClickNextDialog", "Stirringtask", "Grillingtask", "level4Delivery"})
    EXPECT_EQ(eng::CallOperation(hub(), op, {}), "") << op;
  // Longer than the 3.5 s and 3 s waits of the hand-back routines, so the steps they delay also
  // run with the bad choices. The loop below then confirms that no level was switched on as a
  // substitute.
  Seconds(6.0);
  for (int level = 0; level < 5; ++level)
    EXPECT_FALSE(Active("Levels/Level" + std::to_string(level))) << level;
}

// ---- the data-driven vehicle switch ----

TEST_F(HubTest, VechicleHandlerParksAndSwapsTheChosenRecord) {
  // The template is repeated with index 0 to 4, giving V0 to V4, and each record refers to its
  // parts by path. Parked starts inactive inside an inactive Rig, so the handler has to switch on
  // both for it to be seen.
  const std::string text = R"(
templates:
  Vehicle:
    name: "V${index}"
    children:
      - {name: Rig, active: false, children: [{name: Parked, active: false}]}
      - {name: Body, active: false}
      - {name: Camera, active: false}
      - {name: Controls, components: [{type: Canvas, enabled: false}]}
objects:
  - {template: Vehicle, repeat: 5}
  - name: Handler
    components:
      - type: Vechicle_Handler
        vehicles:
          - {dummyModel: V0/Rig/Parked, vehicleModel: V0/Body, vehicleCamera: V0/Camera, vehicleCanvas: V0/Controls}
          - {dummyModel: V1/Rig/Parked, vehicleModel: V1/Body, vehicleCamera: V1/Camera, vehicleCanvas: V1/Controls}
          - {dummyModel: V2/Rig/Parked, vehicleModel: V2/Body, vehicleCamera: V2/Camera, vehicleCanvas: V2/Controls}
          - {dummyModel: V3/Rig/Parked, vehicleModel: V3/Body, vehicleCamera: V3/Camera, vehicleCanvas: V3/Controls}
          - {dummyModel: V4/Rig/Parked, vehicleModel: V4/Body, vehicleCamera: V4/Camera, vehicleCanvas: V4/Controls}
)";
  // The last value, 5, is one past the five records. For it v == chosen is false throughout, so
  // neither call may show anything.
  for (int chosen : {0, 3, 4, 5}) {
    SCOPED_TRACE(chosen);
    game::Character_Selection::character_no = chosen;
    LoadText(text, "hub_vehicle_records.yaml");
    Frames(1);
    auto& handler = Comp<game::Vechicle_Handler>("Handler");

    handler.vehicle_Active(false);
    for (int v = 0; v < 5; ++v) {
      const std::string id = "V" + std::to_string(v);
      // Shown looks at the whole hierarchy and Active at the object alone. Checking Parked with
      // Active would pass even if Rig had stayed hidden.
      EXPECT_EQ(Shown(id + "/Rig/Parked"), v == chosen) << id;
      EXPECT_FALSE(Active(id + "/Body"));
    }

    // Runs on the state left by the first call, so it must undo the parking as well as bring up
    // body, camera and controls.
    handler.vehicle_Active(true);
    for (int v = 0; v < 5; ++v) {
      const std::string id = "V" + std::to_string(v);
      EXPECT_FALSE(Shown(id + "/Rig/Parked")) << id;
      EXPECT_EQ(Active(id + "/Body"), v == chosen) << id;
      EXPECT_EQ(Active(id + "/Camera"), v == chosen) << id;
      EXPECT_EQ(Comp<eng::Canvas>(id + "/Controls").enabled(), v == chosen) << id;
    }
  }
}

}  // namespace
}  // namespace hubtest
