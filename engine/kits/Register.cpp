/*
 * Describes the kit components to the Registry by name, with pointers to their members. Each class
 * gets one chained statement, in which a limit such as Range, MinCount or IndexInto follows the
 * field it concerns. ArcadeVehicle is registered ahead of the vehicles that name it as their base.
 * The names are strings separate from the C++ members, so renaming a member does not rename what
 * is registered.
 */
#include "engine/core/Registry.h"
#include "engine/kits/AxisButton.h"
#include "engine/kits/BikeCamera.h"
#include "engine/kits/BikeController.h"
#include "engine/kits/BikeSwitcher.h"
#include "engine/kits/CarController.h"
#include "engine/kits/CutscenePlayer.h"
#include "engine/kits/HelicopterController.h"
#include "engine/kits/Kits.h"
#include "engine/kits/NavigationMarkerSystem.h"
#include "engine/kits/NavigationTarget.h"
#include "engine/kits/RollingWheels.h"
#include "engine/kits/ThirdPersonCamera.h"
#include "engine/kits/Timeline.h"
#include "engine/kits/TouchPad.h"
#include "engine/kits/TrafficCar.h"
#include "engine/kits/WalkingController.h"
#include "engine/media/Media.h"

namespace eng {

void RegisterKitClasses(Registry& reg) {
  reg.Class<NavigationTarget>("NavigationTarget");
  // The last three fields are results that OnAfterUpdate writes, so a value set from outside lasts
  // only until the next tracked frame. Read tracking before trusting the other two.
  reg.Class<NavigationMarkerSystem>("NavigationMarkerSystem")
      .Field("playerCamera", &NavigationMarkerSystem::playerCamera)
      .Field("playerController", &NavigationMarkerSystem::playerController)
      .Field("target", &NavigationMarkerSystem::target)
      .Field("targetDistance", &NavigationMarkerSystem::targetDistance)
      .Field("targetDirection", &NavigationMarkerSystem::targetDirection)
      .Field("tracking", &NavigationMarkerSystem::tracking)
      .Op("SetTarget", &NavigationMarkerSystem::SetTarget)
      .Op("ClearTarget", &NavigationMarkerSystem::ClearTarget);
  reg.Class<WalkingController>("WalkingController")
      .Field("speed", &WalkingController::speed)
      .Field("turnRate", &WalkingController::turnRate);
  // The speed field is running state, not a setting: OnUpdate clamps it to between a third of
  // maxSpeed backwards and maxSpeed forwards, and disabling the vehicle resets it to 0.
  reg.Class<ArcadeVehicle>("ArcadeVehicle")
      .Field("maxSpeed", &ArcadeVehicle::maxSpeed)
      .Field("acceleration", &ArcadeVehicle::acceleration)
      .Field("drag", &ArcadeVehicle::drag)
      .Field("turnRate", &ArcadeVehicle::turnRate)
      .Field("speed", &ArcadeVehicle::speed);
  // A written lean does not stay, since ExtraMotion pulls it towards the lean wanted for the
  // current steer and speed.
  reg.Class<BikeController, ArcadeVehicle>("BikeController")
      .Field("rider", &BikeController::rider)
      .Field("leanAngle", &BikeController::leanAngle)
      .Field("lean", &BikeController::lean)
      .Op("SetRider", &BikeController::SetRider);
  // The lower bound on followSpeed matters because a negative value would make the blend negative
  // and push the camera away from its place; 0 leaves it where it stands.
  reg.Class<BikeCamera>("BikeCamera")
      .Field("target", &BikeCamera::target)
      .Field("rider", &BikeCamera::rider)
      .Field("distance", &BikeCamera::distance)
      .Field("height", &BikeCamera::height)
      .Field("followSpeed", &BikeCamera::followSpeed)
      .Range(0.0, 1000.0)
      .Op("SetTarget", &BikeCamera::SetTarget)
      .Op("SetRider", &BikeCamera::SetRider)
      .Op("Snap", &BikeCamera::Snap);
  // Writing current only changes the number. SwitchTo is what activates the bike and deactivates
  // the others.
  reg.Class<BikeSwitcher>("BikeSwitcher")
      .Field("bikes", &BikeSwitcher::bikes)
      .MinCount(1)
      .Field("current", &BikeSwitcher::current)
      .IndexInto("bikes")
      .Op("SwitchTo", &BikeSwitcher::SwitchTo);
  // The snap field is read in OnEnable, so setting it on an active camera takes effect at the next
  // activation. The look offset is a static member, so one write moves every camera of this class.
  reg.Class<ThirdPersonCamera>("ThirdPersonCamera")
      .Field("target", &ThirdPersonCamera::target)
      .Field("distance", &ThirdPersonCamera::distance)
      .Field("pitch", &ThirdPersonCamera::pitch)
      .Field("lookHeight", &ThirdPersonCamera::lookHeight)
      .Field("followSpeed", &ThirdPersonCamera::followSpeed)
      .Range(0.0, 1000.0)
      .Field("yaw", &ThirdPersonCamera::yaw)
      .Field("snap", &ThirdPersonCamera::snap)
      .Op("SetTarget", &ThirdPersonCamera::SetTarget)
      .Static("verticalLookOffset", &ThirdPersonCamera::verticalLookOffset);
  reg.Class<TouchPad>("TouchPad")
      .Field("xAxis", &TouchPad::xAxis)
      .Field("yAxis", &TouchPad::yAxis)
      .Field("sensitivity", &TouchPad::sensitivity);
  reg.Class<TrafficCar>("TrafficCar")
      .Field("waypoints", &TrafficCar::waypoints)
      .MinCount(1)
      .Field("speed", &TrafficCar::speed)
      .Range(0.0, 1000.0)
      .Field("turnRate", &TrafficCar::turnRate)
      .Field("reach", &TrafficCar::reach)
      .Field("loop", &TrafficCar::loop)
      .Field("next", &TrafficCar::next)
      .IndexInto("waypoints")
      .Field("arrived", &TrafficCar::arrived);
  // The lower bound keeps the division of distance by radius finite; OnUpdate separately skips a
  // radius that is not positive.
  reg.Class<RollingWheels>("RollingWheels")
      .Field("wheels", &RollingWheels::wheels)
      .Field("radius", &RollingWheels::radius)
      .Range(0.001, 100.0)
      .Field("rolled", &RollingWheels::rolled);
  reg.Class<CarController, ArcadeVehicle>("CarController");
  reg.Class<HelicopterController, ArcadeVehicle>("HelicopterController")
      .Field("liftSpeed", &HelicopterController::liftSpeed)
      .Field("minHeight", &HelicopterController::minHeight);
  // Hold and Let are the same calls the button's listeners make, so the axis can be driven through
  // them without a press.
  reg.Class<AxisButton>("AxisButton")
      .Field("axis", &AxisButton::axis)
      .Field("value", &AxisButton::value)
      .Op("Hold", &AxisButton::Hold)
      .Op("Let", &AxisButton::Let);
  // The duration is read at each update of a playing CutscenePlayer, so changing it during
  // playback moves the end.
  reg.Class<Timeline>("Timeline").Field("duration", &Timeline::duration);
  // Setting playing directly keeps the old startedAt and may end at the next update; Play sets
  // both together.
  reg.Class<CutscenePlayer>("CutscenePlayer")
      .Field("timeline", &CutscenePlayer::timeline)
      .Field("playing", &CutscenePlayer::playing)
      .Field("startedAt", &CutscenePlayer::startedAt)
      .Op("Play", &CutscenePlayer::Play)
      .Op("Stop", &CutscenePlayer::Stop);
}

}  // namespace eng
