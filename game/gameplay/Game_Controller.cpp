/*
 * Runs one story level from scene load to outcome. Waking and starting set the scene up from
 * static choices carried over from the menus (level, character, vehicle) and play the opening
 * cutscene; Game_Start then hands control to the player, and rideOn swaps the player for the
 * chosen vehicle. Completion or failure stops play, and a routine raises the matching panel after
 * a delay. Timer::GameStarted follows these phases, and several of them slow the time scale to
 * 0.001, which the waits in their routines are sized for.
 */
#include "game/gameplay/Game_Controller.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/kits/NavigationMarkerSystem.h"
#include "engine/kits/Timeline.h"
#include "engine/media/Media.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Ui.h"
#include "engine/world/World.h"
#include "game/frontend/Character_Selection.h"
#include "game/frontend/LevelSelectionHandler.h"
#include "game/frontend/MainMenu.h"
#include "game/frontend/Player_Selection.h"
#include "game/gameplay/Timer.h"
#include "game/services/ZantivAds.h"
#include "game/state/Activation.h"
#include "game/state/GameConfiguration.h"
#include "game/state/StoredKeys.h"
#include "game/state/Vehicles.h"
#include "game/state/Wallet.h"
#include "game/tasks/Conversation_Handler.h"
#include "game/tasks/Door_Action.h"
#include "game/tasks/VehicleSet.h"

namespace game {

eng::Handle<Game_Controller> Game_Controller::instance;
bool Game_Controller::isfailed = false;

namespace {

constexpr int kLevelCoins = 500;  // paid for every completed level

// Entry i of a scene array, or null when the index is out of range: the scene's lists are checked
// when it loads, but the carry-over indexes come from elsewhere.
template <class T>
const T* At(const std::vector<T>& v, int i) {
  // The result points into the vector itself, so it is valid only until the vector is resized or
  // destroyed.
  return i >= 0 && static_cast<std::size_t>(i) < v.size() ? &v[static_cast<std::size_t>(i)]
                                                          : nullptr;
}

void EnableOverlay(const eng::Handle<eng::Canvas>& c, bool enabled) {
  if (c) c->SetEnabled(enabled);
}
// Position first, then rotation, both in world space.
void MoveTo(const eng::ObjectHandle& body, const eng::SceneObject* pose) {
  // With either side missing nothing moves, so callers can pass on a lookup that found nothing.
  if (!body || !pose) return;
  body->transform().SetPosition(pose->transform().position());
  body->transform().SetRotation(pose->transform().rotation());
}
eng::Handle<eng::Camera> CameraOn(const eng::ObjectHandle& o) {
  eng::Camera* c = o ? o->GetComponent<eng::Camera>() : nullptr;
  return c ? c->HandleAs<eng::Camera>() : eng::Handle<eng::Camera>();
}
// Searches below the object too, for the van, whose camera need not sit on the vanCamera object
// itself; CameraOn looks at the given object alone.
eng::Handle<eng::Camera> CameraUnder(const eng::ObjectHandle& o) {
  eng::Camera* c = o ? o->GetComponentInChildren<eng::Camera>() : nullptr;
  return c ? c->HandleAs<eng::Camera>() : eng::Handle<eng::Camera>();
}
const char* BoolText(bool b) {
  return b ? "True" : "False";
}

}  // namespace

// ---- start-up ----

void Game_Controller::OnWake() {
  // Assigned without a check, so after a scene reload the handle refers to the new controller.
  instance = HandleAs<Game_Controller>();
  // Only logs; start-up carries on, and the range-checked lookups below skip an index that does
  // not fit.
  ReportBadSceneData();

  SetActive(SoundSource, !MainMenu::IsSoundOff);
  SetActive(MusicSource, !MainMenu::IsMusicOff);

  const int character = Player_Selection::character_no;
  // All models go off before the chosen one comes on, so whatever the scene left active cannot
  // show beside it. An index out of range leaves every model off.
  for (const auto& model : PlayerModels) SetActive(model, false);
  SetActive(At(PlayerModels, character), true);
  if (const std::string* avatar = At(PlayerAvators, character); avatar && Player)
    if (auto* animator = Player->GetComponent<eng::Animator>()) animator->avatar = *avatar;

  PlaceParkedVehicle();
}

void Game_Controller::PlaceParkedVehicle() {
  const int v = Character_Selection::character_no;
  eng::ObjectHandle parked;
  if (vehicle::IsBike(v)) {
    if (const auto* bike = At(dummybikes, v)) parked = *bike;
  } else if (v == vehicle::kVan) {
    parked = DummyVan;
  } else if (v == vehicle::kHelicopter) {
    parked = DummyHelicopter;
  } else {
    return;
  }
  ActivateWithParent(parked);
  // The spot is picked by level and not by vehicle: on level 2, entry 2 is used for a bike, the
  // van or the helicopter alike. Without an entry the vehicle stays where the scene put it.
  if (const auto* spawn = At(Vehicle_Positions, LevelSelectionHandler::Level_No))
    MoveTo(parked, spawn->get());
}

// The scene's references and lists are declared where the class is registered and checked when
// the scene loads; what is left depends on the run: the carry-over choices and the van's rig.
void Game_Controller::ReportBadSceneData() {
  const std::string who = Where() + ": ";
  // rideOn takes the van's pose from this first child, which is why its absence is reported at
  // load.
  if (DummyVan && DummyVan->childCount() == 0)
    log().Error(who + "field 'DummyVan' needs a first child (where the van is placed)");
  const int level = LevelSelectionHandler::Level_No;
  if (level < 0 || level >= kStoryLevels)
    log().Error(who + "LevelSelectionHandler.Level_No is " + std::to_string(level) +
                "; story levels are 0 to 4");
  const int character = Player_Selection::character_no;
  if (character < 0 || character >= kPlayerCharacters)
    log().Error(who + "Player_Selection.character_no is " + std::to_string(character) +
                "; characters are 0 and 1");
}

void Game_Controller::OnStart() {
  isfailed = false;
  // Counts the revives used in this run of the level; Failed_Panel compares it with resumeTime.
  totalresume = 0;
  // A copy for this load. It must be set before StartingAnim begins, since the routine picks its
  // timeline and cutscene by it; NextLevel later tests the copy while raising the static value.
  level_no = LevelSelectionHandler::Level_No;

  SetActive(At(Levels, level_no), true);
  SetActive(At(LevelStartingCutscenes, level_no), true);

  SetActive(StartCamera, true);
  SetActive(EmptyPanel, true);
  SetActive(Player, false);
  SetActive(PlayerCamera, false);
  EnableOverlay(PlayerCanvas, false);

  StartRoutine(StartingAnim(), "StartingAnim");
  FindNavigationSystem();
}

// The last system not yet pointed at anything, else any one. A scene without any keeps the
// reference it was given rather than losing it.
void Game_Controller::FindNavigationSystem() {
  auto systems = world().FindObjectsOfType<eng::NavigationMarkerSystem>();
  eng::NavigationMarkerSystem* chosen = nullptr;
  for (auto* s : systems)
    if (!s->playerCamera && !s->playerController) chosen = s;
  if (!chosen && !systems.empty()) chosen = systems.front();
  if (chosen) navigation_system = chosen->HandleAs<eng::NavigationMarkerSystem>();
}

eng::Routine Game_Controller::StartingAnim() {
  // Without a timeline for this level the duration stays 0, so the objective panel is not held
  // back by a cutscene.
  double duration = 0.0;
  if (const auto* timeline = At(levelsTimeline, level_no); timeline && *timeline)
    duration = (*timeline)->duration;
  co_await eng::WaitSeconds{duration};
  SetActive(At(LevelStartingCutscenes, level_no), false);
  SetActive(ObjectivePanel, true);
}

void Game_Controller::skip() {
  // The routine has to stop first. Left waiting, it would show the objective panel a second time
  // when the cutscene's duration ran out, possibly after Game_Start had hidden it.
  StopRoutine("StartingAnim");
  SetActive(At(LevelStartingCutscenes, level_no), false);
  SetActive(ObjectivePanel, true);
}

void Game_Controller::Game_Start() {
  SetActive(StartCamera, false);
  SetActive(ObjectivePanel, false);
  SetActive(EmptyPanel, true);

  Timer::GameStarted = true;

  SetActive(DummyPlayer, false);
  SetActive(Player, true);
  SetActive(PlayerCamera, true);
  EnableOverlay(PlayerCanvas, true);

  // A second attempt for the case where OnStart found no system and no reference was set in the
  // scene.
  if (!navigation_system)
    if (auto* any = world().FindObjectOfType<eng::NavigationMarkerSystem>())
      navigation_system = any->HandleAs<eng::NavigationMarkerSystem>();
  if (navigation_system) {
    // Camera and body are assigned before the system's object is activated, so it has them from
    // its first active moment.
    PointMarkersAt(CameraOn(PlayerCamera), Player);
    EnableOverlay(navigationCanvas, true);
    navigation_system->object().SetActive(true);
  } else {
    EnableOverlay(navigationCanvas, true);
    log().Error(Where() + ": no navigation-marker system in the scene; the markers follow nobody");
  }

  if (const auto* spawn = At(Player_Positions, level_no)) MoveTo(Player, spawn->get());

  PlayClick();
  Timer::timeup = false;
  SetGameUI(true);

  // On the first level the first child of the RidePos object is switched on; rideOn switches it
  // off again once the player has mounted.
  if (LevelSelectionHandler::Level_No == 0)
    if (eng::SceneObject* ride = world().FindWithTag("RidePos")) SetActive(ride->child(0), true);
}

// Camera and body are replaced together, so the markers do not view the scene through one
// vehicle's camera while following another. Does nothing when no system is known.
void Game_Controller::PointMarkersAt(eng::Handle<eng::Camera> camera,
                                     const eng::ObjectHandle& body) {
  if (!navigation_system) return;
  navigation_system->playerCamera = std::move(camera);
  navigation_system->playerController = body;
}

// ---- player modes ----

void Game_Controller::rideOn() {
  SetActive(Player, false);
  SetActive(PlayerCamera, false);
  EnableOverlay(PlayerCanvas, false);

  if (eng::SceneObject* ride = world().FindWithTag("RidePos")) {
    // The ride spot is used up by mounting: its collider is disabled and its first child hidden.
    if (auto* zone = ride->GetComponent<eng::Collider>()) zone->SetEnabled(false);
    SetActive(ride->child(0), false);
  }

  const int v = Character_Selection::character_no;
  if (vehicle::IsBike(v)) {
    const auto* bike = At(playerBikes, v);
    const auto* parked = At(dummybikes, v);
    if (!bike || !parked) return;
    // The pose is copied from the parked bike, so the ridden one appears exactly where the parked
    // one disappears. The van and helicopter branches swap in the same way.
    MoveTo(*bike, parked->get());
    SetActive(*parked, false);
    ActivateWithParent(*bike);
    SetActive(bikeCamera, true);
    EnableOverlay(bikeController, true);
    const auto camera = CameraOn(bikeCamera);
    PointMarkersAt(camera, *bike);
    // For the first bike every marker system in the scene is retargeted, not just the current one.
    // The last one found becomes navigation_system, so later calls to PointMarkersAt go to that
    // one.
    if (v == vehicle::kFirstBike) {
      auto systems = world().FindObjectsOfType<eng::NavigationMarkerSystem>();
      for (auto* s : systems) {
        s->playerCamera = camera;
        s->playerController = *bike;
      }
      if (!systems.empty())
        navigation_system = systems.back()->HandleAs<eng::NavigationMarkerSystem>();
    }
  } else if (v == vehicle::kVan) {
    // The pose comes from DummyVan's first child, not from DummyVan itself. If DummyVan is
    // missing, pizza_Van keeps its own position.
    MoveTo(pizza_Van, DummyVan ? DummyVan->child(0) : nullptr);
    SetActive(DummyVan, false);
    ActivateWithParent(pizza_Van);
    SetActive(vanCamera, true);
    EnableOverlay(vanController, true);
    PointMarkersAt(CameraUnder(vanCamera), pizza_Van);
  } else if (v == vehicle::kHelicopter) {
    MoveTo(helicopter, DummyHelicopter.get());
    SetActive(DummyHelicopter, false);
    ActivateWithParent(helicopter);
    SetActive(helicopterCamera, true);
    EnableOverlay(heliController, true);
    PointMarkersAt(CameraOn(helicopterCamera), helicopter);
  }
}

// Switches the view and controls to the vehicle without moving it or retargeting the markers,
// which rideOn does. The argument is ignored. Camera and controls follow the three Selected flags
// while the body follows character_no, so the flags and the index must describe the same vehicle.
void Game_Controller::vehicle_controls(bool) {
  SetActive(Player, false);
  SetActive(PlayerCamera, false);
  EnableOverlay(PlayerCanvas, false);

  if (Character_Selection::bike_Selected) {
    SetActive(bikeCamera, true);
    EnableOverlay(bikeController, true);
  } else if (Character_Selection::Van_Selected) {
    SetActive(vanCamera, true);
    EnableOverlay(vanController, true);
  } else if (Character_Selection::Heli_Selected) {
    SetActive(helicopterCamera, true);
    EnableOverlay(heliController, true);
  }

  const int v = Character_Selection::character_no;
  if (vehicle::IsBike(v)) {
    if (const auto* bike = At(playerBikes, v)) ActivateWithParent(*bike);
  } else if (v == vehicle::kVan) {
    ActivateWithParent(pizza_Van);
  } else if (v == vehicle::kHelicopter) {
    ActivateWithParent(helicopter);
  }

  log().Info(std::string("Bike ") + BoolText(Character_Selection::bike_Selected) + "Van " +
             BoolText(Character_Selection::Van_Selected) + "Heli " +
             BoolText(Character_Selection::Heli_Selected));
}

void Game_Controller::CarActive() {
  SetActive(EmptyPanel, true);
  SetActive(Player, false);
  SetActive(PlayerCamera, false);
  EnableOverlay(PlayerCanvas, false);
  SetActive(world().Find("DummyCar"), false);
}

void Game_Controller::Door_open() {
  // Handles are collected before any door opens and tested again in the second loop, so a door
  // that is destroyed while another opens is skipped rather than reached through a dangling
  // pointer.
  std::vector<eng::Handle<Door_Action>> doors;
  for (auto* d : world().FindObjectsOfType<Door_Action>())
    doors.push_back(d->HandleAs<Door_Action>());
  for (auto& d : doors)
    if (d) d->Open();
  if (Player)
    if (auto* animator = Player->GetComponent<eng::Animator>()) animator->Play("DoorOpen");
}

// ---- outcome ----

// The level's coins and its progress are saved together.
void Game_Controller::ApplyLevelProgress() {
  const int unlocked = GameConfiguration::GetIntegerKeyValue(StoredKeys::Unlocked);
  std::vector<Wallet::Grant> progress;
  // Progress moves only when the newest unlocked level is finished: with 2 stored, completing
  // level 2 stores 3, while replaying level 1 stores nothing. The limit keeps the value from
  // passing 4, the last story level. The coins are paid either way.
  if (LevelSelectionHandler::Level_No == unlocked && unlocked <= 3)
    progress.push_back({StoredKeys::Unlocked, unlocked + 1});
  Wallet::Earn(kLevelCoins, progress);
}

void Game_Controller::SilenceHurryUp() {
  if (Timer::timemanager) SetActive(Timer::timemanager->HurryupSound, false);
}

void Game_Controller::SetGameUI(bool active) {
  for (const auto& o : GameUI) SetActive(o, active);
}

void Game_Controller::ShowPanelAds() {
  if (ZantivAds::_instance) ZantivAds::_instance->PanelAds();
}

void Game_Controller::PlayClick() {
  if (ClickSound) ClickSound->Play();
}

void Game_Controller::LevelCompleted() {
  world().SetTimeScale(0.001);
  SilenceHurryUp();
  // Paid and saved before the panel routine starts, so leaving during its wait does not lose the
  // reward.
  ApplyLevelProgress();
  SetActive(LevelCompMsg, true);
  Timer::GameStarted = false;
  SetGameUI(false);
  StartRoutine(CompletePanel(), "CompletePanel");
}

// The rating panel replaces the complete panel after levels 1 and 4 until a rating is submitted.
void Game_Controller::ShowOutcomePanel() {
  const int level = LevelSelectionHandler::Level_No;
  // A level outside 0 to 4 gets neither the rating nor the complete panel; the lines after this
  // block still run.
  if (level >= 0 && level < kStoryLevels) {
    const bool rate = (level == 1 || level == 4) &&
                      GameConfiguration::GetIntegerKeyValue(GameConfiguration::ReviewedKey) == 0;
    SetActive(rate ? RateusPanel : CompletedPanel, true);
  }
  SetActive(level == 4 ? MissionCompletedMsg : CoinsImage, true);
  SetActive(MusicSource, false);
}

eng::Routine Game_Controller::CompletePanel() {
  // Sized for the 0.001 time scale set by LevelCompleted: 0.003 / 0.001 gives about 3 real
  // seconds, the same time Complete2Panel shows its message at normal speed.
  co_await eng::WaitSeconds{0.003};
  SetActive(LevelCompMsg, false);
  ShowOutcomePanel();
  co_await eng::WaitSeconds{0.0015};
  ShowPanelAds();
}

bool Game_Controller::PausePanelShown() const {
  return PausePanel && PausePanel->activeInHierarchy();
}

void Game_Controller::level2Complete() {
  // This ending plays at normal speed, unlike LevelCompleted. If the pause panel is open, the
  // slowed time scale is left alone, and the waits in Complete2Panel crawl until Resume restores
  // it.
  if (!PausePanelShown()) world().SetTimeScale(1.0);
  SilenceHurryUp();
  ApplyLevelProgress();
  Timer::GameStarted = false;
  SetGameUI(false);
  StartRoutine(Complete2Panel(), "Complete2Panel");
}

eng::Routine Game_Controller::Complete2Panel() {
  // The message appears after 3 seconds and stays for 3 more, so the outcome panel comes about 6
  // seconds after completion.
  co_await eng::WaitSeconds{3.0};
  SetActive(LevelCompMsg, true);
  co_await eng::WaitSeconds{3.0};
  SetActive(LevelCompMsg, false);
  ShowOutcomePanel();
  co_await eng::WaitSeconds{0.0015};
  ShowPanelAds();
}

void Game_Controller::LevelFailed() {
  // Stays set until a revive or the next OnStart clears it.
  isfailed = true;
  world().SetTimeScale(0.001);
  SilenceHurryUp();
  SetActive(LevelfailMsg, true);
  Timer::GameStarted = false;
  SetGameUI(false);
  StartRoutine(Failed_Panel(), "Failed_Panel");
}

eng::Routine Game_Controller::Failed_Panel() {
  co_await eng::WaitSeconds{0.003};
  SetActive(LevelfailMsg, false);
  // Offers a revive while any are left. With resumeTime at 1, the first failure compares 0 < 1 and
  // shows the video offer; after one revive, 1 < 1 is false and the failed panel appears.
  SetActive(totalresume < resumeTime ? watchvideoPanel : FailedPanel, true);
  SetActive(MusicSource, false);
  co_await eng::WaitSeconds{0.001};
  ShowPanelAds();
}

void Game_Controller::Level_Resumed() {
  isfailed = false;
  ++totalresume;
  world().SetTimeScale(1.0);
  SetActive(MusicSource, !MainMenu::IsMusicOff);
  SetActive(LevelfailMsg, false);
  SetActive(watchvideoPanel, false);
  Timer::GameStarted = true;
  SetGameUI(true);
  // A failure in a vehicle's zone switched the ridden vehicle's controls off; the revive hands
  // them back, or the level would go on with nothing to drive by.
  for (const VehicleSet& set : {VanSet(*this), BikeSet(*this), HeliSet(*this)})
    if (set.live && set.live->activeInHierarchy() && set.controls) set.controls->SetEnabled(true);
  // Extra time is given only when the clock caused the failure. A level failed with 12 seconds
  // left resumes with those 12; one that ran out gets 30, and its time-up state and panel are
  // cleared so play can go on.
  if (Timer* timer = Timer::timemanager.get(); timer && timer->time <= 1.0f && Timer::timeup) {
    timer->time = 30.0f;
    Timer::timeup = false;
    SetActive(timer->TimeupPanel, false);
  }
}

// ---- pause and panels ----

void Game_Controller::Pause() {
  // Close to zero but not zero, so scaled time still creeps on: one game second takes 1000 real
  // ones.
  world().SetTimeScale(0.001);
  SetActive(MusicSource, false);
  SetActive(PausePanel, true);
  PlayClick();
  ShowPanelAds();
}

void Game_Controller::Resume() {
  world().SetTimeScale(1.0);
  // Pause silenced the music whatever the setting, so it returns only if the player has not turned
  // it off.
  SetActive(MusicSource, !MainMenu::IsMusicOff);
  SetActive(PausePanel, false);
  PlayClick();
}

void Game_Controller::ReloadActiveScene() {
  world().LoadScene(world().activeSceneIndex());
}

void Game_Controller::Restart() {
  // Restart can be pressed while a pause or a failure holds the time scale at 0.001, so normal
  // speed is set before the reload.
  world().SetTimeScale(1.0);
  ReloadActiveScene();
  PlayClick();
}

void Game_Controller::Home() {
  world().LoadScene("MainMenu");
  PlayClick();
}

void Game_Controller::NextLevel() {
  // Levels 0 to 3 have a successor; level 4 leads back to the main menu.
  if (level_no <= 3) {
    // The same scene serves the story levels: raising the static index before the reload makes the
    // next OnStart activate the following entry of Levels.
    ++LevelSelectionHandler::Level_No;
    world().SetTimeScale(1.0);
    ReloadActiveScene();
  } else {
    world().LoadScene("MainMenu");
  }
  PlayClick();
}

void Game_Controller::Sound() {
  // The flag is static, so the choice survives a reload and OnWake applies it again. Music works
  // the same way.
  MainMenu::IsSoundOff = !MainMenu::IsSoundOff;
  SetActive(SoundSource, !MainMenu::IsSoundOff);
  PlayClick();
}

void Game_Controller::Music() {
  MainMenu::IsMusicOff = !MainMenu::IsMusicOff;
  SetActive(MusicSource, !MainMenu::IsMusicOff);
  PlayClick();
}

void Game_Controller::OnClickNextDialog() {
  if (Conversation_Handler::instance) Conversation_Handler::instance->next_dialog();
}

// ---- hand-back routines ----

void Game_Controller::level4Delivery() {
  log().Info("level 3");
  StartRoutine(lev4Deliver(), "lev4Deliver");
}

void Game_Controller::Stirringtask() {
  // Returns at once; the hand-over to the chef happens later, when the routine's wait is over.
  StartRoutine(stirringEnd(), "stirringEnd");
}

void Game_Controller::Grillingtask() {
  StartRoutine(grillingEnd(), "grillingEnd");
}

eng::Routine Game_Controller::lev4Deliver() {
  co_await eng::WaitSeconds{3.0};
  SetActive(Player, true);
  SetActive(PlayerCamera, true);
  SetActive(StartCamera, false);
  // Activates the canvas's parent object, where EnableOverlay only switches the canvas component;
  // an enabled canvas under an inactive parent would still not be drawn.
  if (PlayerCanvas) SetActive(PlayerCanvas->object().parent(), true);
}

// Shared end of the stirring and grilling tasks. The chef's camera comes on before StartCamera
// goes off, so the hand-over does not pass through a state with both switched off.
void Game_Controller::ShowCookingPlayer() {
  SetActive(chefPlayer, true);
  SetActive(ChefCamer, true);
  if (PlayerCanvas) SetActive(PlayerCanvas->object().parent(), true);
  SetActive(StartCamera, false);
}

eng::Routine Game_Controller::stirringEnd() {
  co_await eng::WaitSeconds{3.5};
  // The tasting object is looked up by name after the wait, so it has to be findable under that
  // exact name at that moment; grillingEnd does the same with its own object.
  SetActive(world().Find("tasting_not_good"), false);
  ShowCookingPlayer();
}

eng::Routine Game_Controller::grillingEnd() {
  co_await eng::WaitSeconds{3.0};
  SetActive(world().Find("tasting_good"), false);
  ShowCookingPlayer();
}

}  // namespace game
