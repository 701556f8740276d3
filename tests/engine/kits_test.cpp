// The kit stand-ins: markers, controllers, touch axes and cutscene playback.
#include <gtest/gtest.h>

#include <functional>

#include <memory>
#include <string>

#include "engine/classes/EngineClasses.h"
#include "engine/core/Registry.h"
#include "engine/input/Input.h"
#include "engine/kits/AxisButton.h"
#include "engine/kits/BikeController.h"
#include "engine/kits/CutscenePlayer.h"
#include "engine/kits/HelicopterController.h"
#include "engine/kits/Kits.h"
#include "engine/kits/NavigationMarkerSystem.h"
#include "engine/kits/NavigationTarget.h"
#include "engine/kits/ThirdPersonCamera.h"
#include "engine/kits/Timeline.h"
#include "engine/kits/WalkingController.h"
#include "engine/media/Media.h"
#include "engine/ui/Ui.h"
#include "engine/world/World.h"
#include "tests/support/KitWorld.h"
#include "tests/support/Support.h"

namespace {

using support::kFrame;

class Kits : public support::KitWorld {};

TEST_F(Kits, MarkersFollowThePlayerOnceCameraAndControllerAreSet) {
  auto& camera = world->CreateObject("Camera");
  auto& player = world->CreateObject("Player");
  auto& near = world->CreateObject("Near");
  auto& far = world->CreateObject("Far");
  near.transform().SetPosition({0, 0, 10});
  far.transform().SetPosition({0, 0, 50});
  Add<eng::NavigationTarget>(near);
  Add<eng::NavigationTarget>(far);
  auto& markers = Add<eng::NavigationMarkerSystem>(world->CreateObject("Markers"));

  world->RunFrame(kFrame);
  EXPECT_FALSE(markers.tracking) << "the hub has not pointed the markers at the player yet";

  markers.playerCamera = Add<eng::Camera>(camera).HandleAs<eng::Camera>();
  markers.playerController = player.handle();
  world->RunFrame(kFrame);
  ASSERT_TRUE(markers.tracking);
  EXPECT_FLOAT_EQ(markers.targetDistance, 10.0f) << "without a set target, the nearest marked one";

  markers.SetTarget(far.handle());
  player.transform().SetPosition({30, 0, 50});
  world->RunFrame(kFrame);
  EXPECT_FLOAT_EQ(markers.targetDistance, 30.0f);
  EXPECT_NEAR(markers.targetDirection.x, -1.0f, 1e-5);

  world->Destroy(far);
  near.SetActive(false);
  world->RunFrame(kFrame);
  world->RunFrame(kFrame);
  EXPECT_FALSE(markers.tracking)
      << "a destroyed target and a hidden marked one leave nothing to track";
}

// The system keeps its list of targets between frames; targets that come, go, wake or sleep
// later are still seen.
TEST_F(Kits, MarkersSeeTargetsThatChangeAfterTheFirstFrame) {
  auto& player = world->CreateObject("Player");
  auto& markers = Add<eng::NavigationMarkerSystem>(world->CreateObject("Markers"));
  markers.playerCamera = Add<eng::Camera>(world->CreateObject("Camera")).HandleAs<eng::Camera>();
  markers.playerController = player.handle();
  auto& far = world->CreateObject("Far");
  far.transform().SetPosition({0, 0, 40});
  Add<eng::NavigationTarget>(far);
  auto& hidden = world->CreateObject("Hidden");
  hidden.transform().SetPosition({0, 0, 20});
  Add<eng::NavigationTarget>(hidden);
  hidden.SetActive(false);
  world->RunFrame(kFrame);
  EXPECT_FLOAT_EQ(markers.targetDistance, 40.0f);

  struct Step {
    const char* what;
    std::function<void()> change;
    float distance;  // -1: nothing tracked
  };
  eng::NavigationTarget* late = nullptr;
  const Step steps[] = {
      {"a hidden target shown", [&] { hidden.SetActive(true); }, 20.0f},
      {"a target added",
       [&] {
         auto& o = world->CreateObject("Late");
         o.transform().SetPosition({0, 0, 5});
         late = &Add<eng::NavigationTarget>(o);
       },
       5.0f},
      {"a target disabled", [&] { late->SetEnabled(false); }, 20.0f},
      {"a target destroyed", [&] { world->Destroy(hidden); }, 40.0f},
      {"the last one hidden", [&] { far.SetActive(false); }, -1.0f},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.change();
    world->RunFrame(kFrame);
    world->RunFrame(kFrame);
    EXPECT_EQ(markers.tracking, step.distance >= 0);
    if (step.distance >= 0) {
      EXPECT_FLOAT_EQ(markers.targetDistance, step.distance);
    }
  }
}

TEST_F(Kits, WalkerMovesWithTheAxesAlongItsFacing) {
  struct Case {
    const char* what;
    float horizontal, vertical;
    glm::vec3 position;  // after one second
    float yaw;           // degrees, after one second
  };
  const Case cases[] = {
      {"still", 0, 0, {0, 0, 0}, 0},
      {"forward", 0, 1, {0, 0, 3}, 0},
      {"back at half", 0, -0.5f, {0, 0, -1.5f}, 0},
      {"turn on the spot", 1, 0, {0, 0, 0}, 120},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto& walker = world->CreateObject(c.what);
    Add<eng::WalkingController>(walker);
    world->input().SetAxis("Horizontal", c.horizontal);
    world->input().SetAxis("Vertical", c.vertical);
    Run(1.0);
    walker.SetActive(false);  // only the next walker moves
    EXPECT_NEAR(walker.transform().position().x, c.position.x, 1e-3);
    EXPECT_NEAR(walker.transform().position().z, c.position.z, 1e-3);
    EXPECT_NEAR(walker.transform().eulerAngles().y, c.yaw, 1e-2);
  }
}

TEST_F(Kits, WalkerTurnsItsWayAndStopsWhenDisabled) {
  auto& walker = world->CreateObject("Walker");
  walker.transform().SetEulerAngles({0, 90, 0});
  auto& controller = Add<eng::WalkingController>(walker);
  world->input().SetAxis("Vertical", 1);
  Run(1.0);
  EXPECT_NEAR(walker.transform().position().x, 3.0f, 1e-3) << "forward is its own facing";
  controller.SetEnabled(false);
  Run(1.0);
  EXPECT_NEAR(walker.transform().position().x, 3.0f, 1e-3);
}

TEST_F(Kits, VehiclesAccelerateToTheirTopSpeedAndCoastToAStop) {
  auto& bike = Add<eng::BikeController>(world->CreateObject("Bike"), [](auto& b) {
    b.maxSpeed = 8;
    b.acceleration = 4;
    b.drag = 2;
  });
  world->input().SetAxis("Vertical", 1);
  Run(1.0);
  EXPECT_NEAR(bike.speed, 4.0f, 0.1f);
  Run(5.0);
  EXPECT_FLOAT_EQ(bike.speed, 8.0f);
  world->input().SetAxis("Vertical", 0);
  Run(5.0);
  EXPECT_FLOAT_EQ(bike.speed, 0.0f);
  world->input().SetAxis("Vertical", -1);
  Run(5.0);
  EXPECT_NEAR(bike.speed, -8.0f / 3.0f, 1e-4) << "reversing is slow";
}

TEST_F(Kits, HelicopterClimbsWithLiftAndNeverSinksBelowItsGround) {
  auto& heli = world->CreateObject("Heli");
  Add<eng::HelicopterController>(heli, [](auto& h) {
    h.liftSpeed = 2;
    h.minHeight = 1;
  });
  heli.transform().SetPosition({0, 1, 0});
  world->input().SetAxis("Lift", 1);
  Run(1.0);
  EXPECT_NEAR(heli.transform().position().y, 3.0f, 1e-3);
  world->input().SetAxis("Lift", -1);
  Run(5.0);
  EXPECT_FLOAT_EQ(heli.transform().position().y, 1.0f);
}

// A camera swung round to the target's front, as the kitchen's view of the cook: with snap it is
// in place on the first frame of each activation; without, it flies in from where it was.
TEST_F(Kits, ThirdPersonCameraSwungToTheFrontSnapsIntoPlaceWhenShown) {
  auto& cook = world->CreateObject("Cook");
  cook.transform().SetPosition({10, 0, 0});
  auto& view = world->CreateObject("View");
  auto& cam = Add<eng::ThirdPersonCamera>(view, [&](auto& c) {
    c.target = cook.handle();
    c.yaw = 180;
    c.pitch = 0;
    c.distance = 2;
    c.lookHeight = 1;
    c.snap = true;
  });
  world->RunFrame(kFrame);
  const glm::vec3 front{10, 1, 2};
  EXPECT_NEAR(glm::distance(view.transform().position(), front), 0.0f, 1e-4f);
  EXPECT_NEAR(glm::distance(view.transform().forward(), glm::vec3(0, 0, -1)), 0.0f, 1e-4f)
      << "it looks back at the cook's face";

  view.SetActive(false);
  cook.transform().SetPosition({0, 0, 0});
  view.SetActive(true);
  world->RunFrame(kFrame);
  EXPECT_NEAR(glm::distance(view.transform().position(), glm::vec3(0, 1, 2)), 0.0f, 1e-4f);

  cam.snap = false;
  view.SetActive(false);
  cook.transform().SetPosition({10, 0, 0});
  view.SetActive(true);
  world->RunFrame(kFrame);
  EXPECT_GT(glm::distance(view.transform().position(), front), 1.0f) << "catching up smoothly";
}

TEST_F(Kits, AxisButtonHoldsItsAxisWhilePressed) {
  auto& control = world->CreateObject("Gas");
  Add<eng::Canvas>(control);
  auto& button = Add<eng::Button>(control);
  Add<eng::AxisButton>(control, [](auto& a) {
    a.axis = "Vertical";
    a.value = 0.75f;
  });
  world->RunFrame(kFrame);
  auto axis = [&] { return world->input().GetAxis("Vertical"); };

  button.Press();
  EXPECT_FLOAT_EQ(axis(), 0.75f);
  button.Release();
  EXPECT_FLOAT_EQ(axis(), 0.0f);

  button.Press();
  control.SetActive(false);
  EXPECT_FLOAT_EQ(axis(), 0.0f) << "a control hidden mid-press lets go of its axis";

  auto& bare = world->CreateObject("NoButton");
  Add<eng::AxisButton>(bare);
  EXPECT_TRUE(world->log().lines().back().text.find("needs a Button") != std::string::npos);
}

TEST_F(Kits, CutscenePlayerPlaysFromActivationForItsTimelineLength) {
  auto& asset = world->CreateObject("Timeline");
  auto& timeline = Add<eng::Timeline>(asset, [](auto& t) { t.duration = 2.0; });
  auto& cutscene = world->CreateObject("Cutscene");
  cutscene.SetActive(false);
  auto& player = Add<eng::CutscenePlayer>(
      cutscene, [&](auto& p) { p.timeline = timeline.HandleAs<eng::Timeline>(); });
  Run(1.0);
  EXPECT_FALSE(player.isPlaying()) << "a hidden cutscene does not play";

  cutscene.SetActive(true);
  EXPECT_TRUE(player.isPlaying());
  EXPECT_DOUBLE_EQ(player.startedAt, world->time().time);
  Run(1.9);
  EXPECT_TRUE(player.isPlaying());
  Run(0.2);
  EXPECT_FALSE(player.isPlaying());

  cutscene.SetActive(false);
  cutscene.SetActive(true);
  EXPECT_TRUE(player.isPlaying()) << "showing it again plays it again";
  cutscene.SetActive(false);
  EXPECT_FALSE(player.isPlaying());
}

}  // namespace
