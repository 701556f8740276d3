#include "engine/core/Registry.h"
#include "engine/kits/AxisButton.h"
#include "engine/kits/BikeController.h"
#include "engine/kits/CarController.h"
#include "engine/kits/CutscenePlayer.h"
#include "engine/kits/HelicopterController.h"
#include "engine/kits/Kits.h"
#include "engine/kits/NavigationMarkerSystem.h"
#include "engine/kits/NavigationTarget.h"
#include "engine/kits/Timeline.h"
#include "engine/kits/WalkingController.h"
#include "engine/media/Media.h"

namespace eng {

void RegisterKitClasses(Registry& reg) {
  reg.Class<NavigationTarget>("NavigationTarget");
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
  reg.Class<ArcadeVehicle>("ArcadeVehicle")
      .Field("maxSpeed", &ArcadeVehicle::maxSpeed)
      .Field("acceleration", &ArcadeVehicle::acceleration)
      .Field("drag", &ArcadeVehicle::drag)
      .Field("turnRate", &ArcadeVehicle::turnRate)
      .Field("speed", &ArcadeVehicle::speed);
  reg.Class<BikeController, ArcadeVehicle>("BikeController");
  reg.Class<CarController, ArcadeVehicle>("CarController");
  reg.Class<HelicopterController, ArcadeVehicle>("HelicopterController")
      .Field("liftSpeed", &HelicopterController::liftSpeed)
      .Field("minHeight", &HelicopterController::minHeight);
  reg.Class<AxisButton>("AxisButton")
      .Field("axis", &AxisButton::axis)
      .Field("value", &AxisButton::value)
      .Op("Hold", &AxisButton::Hold)
      .Op("Let", &AxisButton::Let);
  reg.Class<Timeline>("Timeline").Field("duration", &Timeline::duration);
  reg.Class<CutscenePlayer>("CutscenePlayer")
      .Field("timeline", &CutscenePlayer::timeline)
      .Field("playing", &CutscenePlayer::playing)
      .Field("startedAt", &CutscenePlayer::startedAt)
      .Op("Play", &CutscenePlayer::Play)
      .Op("Stop", &CutscenePlayer::Stop);
}

}  // namespace eng
