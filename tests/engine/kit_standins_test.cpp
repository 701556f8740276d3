// The motorbike kit's camera, controller and switcher, the third-person camera, the touch look
// pad and traffic cars: each moves things as a player would see them.
#include <gtest/gtest.h>

#include <memory>

#include "engine/classes/EngineClasses.h"
#include "engine/core/Registry.h"
#include "engine/input/Input.h"
#include "engine/kits/BikeCamera.h"
#include "engine/kits/BikeController.h"
#include "engine/kits/BikeSwitcher.h"
#include "engine/kits/Kits.h"
#include "engine/kits/ThirdPersonCamera.h"
#include "engine/kits/TouchPad.h"
#include "engine/kits/TrafficCar.h"
#include "engine/world/World.h"
#include "tests/support/KitWorld.h"
#include "tests/support/Support.h"

namespace {

using support::kFrame;

class KitStandIns : public support::KitWorld {};

TEST_F(KitStandIns, BikeCameraCatchesUpBehindItsBikeAndLooksAtTheRider) {
  auto& bike = world->CreateObject("Bike");
  auto& rider = world->CreateObject("Rider", &bike);
  rider.transform().SetLocalPosition({0, 1, 0});
  auto& cam = Add<eng::BikeCamera>(world->CreateObject("Cam"));
  cam.SetTarget(bike.handle());
  cam.SetRider(rider.handle());
  bike.transform().SetPosition({10, 0, 0});

  world->RunFrame(kFrame);
  const glm::vec3 wanted(10, 2, -5);
  const float firstGap = glm::length(cam.transform().position() - wanted);
  EXPECT_GT(firstGap, 1.0f) << "it catches up, it does not jump";
  Run(3.0);
  EXPECT_LT(glm::length(cam.transform().position() - wanted), 0.01f);
  const glm::vec3 toRider = glm::normalize(rider.transform().position() - wanted);
  EXPECT_LT(glm::length(cam.transform().forward() - toRider), 1e-3f);
}

TEST_F(KitStandIns, RiderLeansIntoTurnsAtSpeed) {
  auto& bike = world->CreateObject("Bike");
  auto& rider = world->CreateObject("Rider", &bike);
  auto& controller = Add<eng::BikeController>(bike);
  controller.SetRider(rider.handle());
  world->input().SetAxis("Vertical", 1.0f);
  Run(2.0);  // full speed
  world->input().SetAxis("Horizontal", 1.0f);
  Run(2.0);
  EXPECT_NEAR(controller.lean, controller.leanAngle, 0.5f);
  const float roll = rider.transform().localEulerAngles().z;
  EXPECT_NEAR(roll, 360.0f - controller.lean, 0.01f) << "leaning right rolls the rider";
  world->input().SetAxis("Horizontal", 0.0f);
  Run(2.0);
  EXPECT_NEAR(controller.lean, 0.0f, 0.1f);
}

TEST_F(KitStandIns, SwitcherShowsOneBikeAndRefusesAnIndexPastTheList) {
  auto& a = world->CreateObject("A");
  auto& b = world->CreateObject("B");
  auto& sw = Add<eng::BikeSwitcher>(world->CreateObject("Switch"), [&](eng::BikeSwitcher& s) {
    s.bikes = {a.handle(), b.handle()};
  });
  sw.SwitchTo(1);
  EXPECT_FALSE(a.activeSelf());
  EXPECT_TRUE(b.activeSelf());
  sw.SwitchTo(2);
  EXPECT_TRUE(b.activeSelf());
  EXPECT_EQ(sw.current, 1);
  EXPECT_TRUE(world->log().Seen("BikeSwitcher on 'Switch': no bike at index 2 of field 'bikes'"));
  EXPECT_EQ(sw.Bike(-1), nullptr);
}

TEST_F(KitStandIns, ThirdPersonCameraRisesWithTheSharedLookOffset) {
  auto& player = world->CreateObject("Player");
  auto& cam =
      Add<eng::ThirdPersonCamera>(world->CreateObject("Cam"), [&](eng::ThirdPersonCamera& c) {
        c.target = player.handle();
        c.pitch = 0.0f;
        c.followSpeed = 1000.0f;  // no lag, to read the pose
      });
  world->RunFrame(kFrame);
  EXPECT_NEAR(cam.transform().position().y, cam.lookHeight, 1e-3);
  EXPECT_NEAR(cam.transform().position().z, -cam.distance, 1e-3);
  eng::ThirdPersonCamera::verticalLookOffset = 30.0f;
  world->RunFrame(kFrame);
  EXPECT_NEAR(cam.transform().position().y, cam.lookHeight + cam.distance * 0.5f, 1e-3);
  EXPECT_LT(cam.transform().forward().y, 0.0f) << "from higher up it looks down";
}

TEST_F(KitStandIns, TouchPadTurnsADragIntoLookAxesAndLetsGo) {
  Add<eng::TouchPad>(world->CreateObject("Pad"));
  eng::Input& in = world->input();
  in.SetPointerPosition({100, 100});
  in.SetPointerButton(0, true);
  world->RunFrame(kFrame);
  EXPECT_FLOAT_EQ(in.GetAxis("Mouse X"), 0.0f) << "the first touch is no movement";
  in.SetPointerPosition({110, 90});
  world->RunFrame(kFrame);
  EXPECT_FLOAT_EQ(in.GetAxis("Mouse X"), 0.5f);
  EXPECT_FLOAT_EQ(in.GetAxis("Mouse Y"), 0.5f) << "dragging up looks up";
  world->RunFrame(kFrame);
  EXPECT_FLOAT_EQ(in.GetAxis("Mouse X"), 0.0f) << "a finger held still";
  in.SetPointerPosition({200, 90});
  world->RunFrame(kFrame);
  EXPECT_FLOAT_EQ(in.GetAxis("Mouse X"), 4.5f) << "a fast drag turns faster than a slow one";
  in.SetPointerButton(0, false);
  world->RunFrame(kFrame);
  EXPECT_FLOAT_EQ(in.GetAxis("Mouse X"), 0.0f);
  EXPECT_FLOAT_EQ(in.GetAxis("Mouse Y"), 0.0f);
}

TEST_F(KitStandIns, PointerAxesKeepTheirSizeAndStickAxesAreClamped) {
  auto& pad = Add<eng::TouchPad>(world->CreateObject("Pad"));
  pad.xAxis = "Look X";
  eng::Input& in = world->input();
  in.SetPointerPosition({0, 0});
  in.SetPointerButton(0, true);
  world->RunFrame(kFrame);
  in.SetPointerPosition({-60, 0});
  world->RunFrame(kFrame);
  EXPECT_FLOAT_EQ(in.GetAxis("Look X"), -3.0f) << "a renamed pad axis is a movement too";

  struct Case {
    const char* axis;
    float set, read;
  };
  for (const Case& c : {Case{"Mouse X", 2.5f, 2.5f}, Case{"Mouse Y", -7.0f, -7.0f},
                        Case{"Mouse ScrollWheel", 3.0f, 3.0f}, Case{"Horizontal", 2.5f, 1.0f},
                        Case{"Vertical", -3.0f, -1.0f}, Case{"Lift", 0.25f, 0.25f}}) {
    in.SetAxis(c.axis, c.set);
    EXPECT_FLOAT_EQ(in.GetAxis(c.axis), c.read) << c.axis;
  }
}

TEST_F(KitStandIns, TrafficCarDrivesItsRouteRoundAndCarriesItsTag) {
  auto& a = world->CreateObject("A");
  auto& b = world->CreateObject("B");
  a.transform().SetPosition({0, 0, 10});
  b.transform().SetPosition({10, 0, 10});
  auto& carObj = world->CreateObject("Car");
  auto& car = Add<eng::TrafficCar>(carObj, [&](eng::TrafficCar& c) {
    c.waypoints = {a.handle(), b.handle()};
    c.speed = 5.0f;
  });
  EXPECT_TRUE(carObj.CompareTag("TrafficCar"));
  Run(1.0);
  EXPECT_NEAR(carObj.transform().position().z, 5.0f, 0.1f) << "5 m/s straight at the first";
  Run(1.5);
  EXPECT_EQ(car.next, 1);
  Run(4.0);
  EXPECT_EQ(car.next, 0) << "round again";
  EXPECT_FALSE(car.arrived);

  car.loop = false;
  Run(10.0);
  EXPECT_TRUE(car.arrived);
  const glm::vec3 stop = carObj.transform().position();
  Run(1.0);
  EXPECT_EQ(carObj.transform().position(), stop);
}

TEST_F(KitStandIns, TrafficCarWithoutARouteStandsAndSaysSo) {
  auto& carObj = world->CreateObject("Car");
  Add<eng::TrafficCar>(carObj);
  Run(1.0);
  EXPECT_EQ(carObj.transform().position(), glm::vec3(0.0f));
  EXPECT_TRUE(world->log().Seen("TrafficCar on 'Car': field 'waypoints' is empty; it stands"));
}

}  // namespace
