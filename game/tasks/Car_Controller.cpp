/*
 * Runs the driven van through trigger callbacks: entries go to the shared zone code, a stay in a
 * boarding zone builds up time until the walkers are released, and leaving a zone hides its
 * on-screen aid. Enabling and disabling the van switches the hub's music object off and on, and
 * the completion routine ends the level after fixed waits.
 */
#include "game/tasks/Car_Controller.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Ui.h"
#include "engine/world/World.h"
#include "game/frontend/MainMenu.h"
#include "game/gameplay/Game_Controller.h"
#include "game/gameplay/Timer.h"
#include "game/tasks/VehicleSet.h"
#include "game/tasks/Walk_Handler.h"

namespace game {

eng::Handle<Car_Controller> Car_Controller::instance;

namespace {
constexpr float kBoardingWait = 2.0f;
}

void Car_Controller::OnWake() {
  instance = HandleAs<Car_Controller>();
}

void Car_Controller::OnStart() {
  waitngtime = 0.0f;
}

void Car_Controller::OnEnable() {
  if (MainMenu::IsMusicOff) return;
  if (Game_Controller* hub = Game_Controller::instance.get(); hub && hub->MusicSource)
    hub->MusicSource->SetActive(false);
}

// Skipped while IsMusicOff is set, so that leaving the van does not turn on music that is meant to
// stay off.
void Car_Controller::OnDisable() {
  if (MainMenu::IsMusicOff) return;
  if (Game_Controller* hub = Game_Controller::instance.get(); hub && hub->MusicSource)
    hub->MusicSource->SetActive(true);
}

void Car_Controller::OnTriggerEnter(eng::Collider& other) {
  if (Game_Controller* hub = Game_Controller::instance.get())
    EnterVehicleZone(*this, other.object(), VanSet(*hub));
}

void Car_Controller::OnTriggerStay(eng::Collider& other) {
  if (!other.object().CompareTag("CarEnter") || waitngtime >= kBoardingWait) return;
  // Adds one physics step per call; at a 0.02 s step the 2 s wait takes about 100 calls.
  waitngtime += static_cast<float>(world().time().fixedDeltaTime);
  if (waitngtime < kBoardingWait) return;
  Walk_Handler::IsMove = true;
  // Reached once per start, on the step that crosses the limit, because later calls stop at the
  // first test. A kinematic body no longer answers to forces, so the van stays put.
  if (auto* body = GetComponent<eng::Rigidbody>()) body->isKinematic = true;
}

void Car_Controller::OnTriggerLeave(eng::Collider& other) {
  if (other.object().CompareTag("Parking")) {
    if (ParkingSlider) {
      ParkingSlider->SetFillAmount(0.0f);
      if (eng::SceneObject* holder = ParkingSlider->object().parent()) holder->SetActive(false);
    }
  } else if (other.object().CompareTag("WrongWay")) {
    if (Direction_Arrow) Direction_Arrow->SetActive(false);
  }
}

eng::Routine Car_Controller::levelFail() {
  return VehicleLevelFail(world());
}

eng::Routine Car_Controller::Level_Completed() {
  co_await eng::WaitSeconds{1.0};
  Walk_Handler::IsMove = true;
  Timer::GameStarted = false;
  co_await eng::WaitSeconds{6.0};
  // The hub is looked up after the waits, 7 s in all, because it may have gone in the meantime.
  if (Game_Controller* hub = Game_Controller::instance.get()) hub->LevelCompleted();
}

}  // namespace game
