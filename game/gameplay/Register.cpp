/*
 * Binds the hub, the rating panel and the vehicle handler to the engine registry under string
 * names: data members as fields, plain methods as ops, coroutines as routines and static members
 * as statics. It then passes the same registry on for the timer classes. The compiler checks the
 * member pointers but not the strings, so a mistyped name still builds.
 */
#include "engine/core/Registry.h"
#include "engine/kits/NavigationMarkerSystem.h"
#include "engine/kits/Timeline.h"
#include "engine/media/Media.h"
#include "engine/ui/Ui.h"
#include "game/gameplay/Game_Controller.h"
#include "game/gameplay/RateUs_Panel.h"
#include "game/gameplay/Timer.h"
#include "game/gameplay/Vechicle_Handler.h"

namespace game {

void RegisterGameplayClasses(eng::Registry& reg) {
  using G = Game_Controller;
  // A bound name stands here twice, as a string and as a member pointer, and odd spellings such as
  // PlayerAvators are the same in both; rename them together. Methods that return eng::Routine go
  // through Routine() rather than Op(), while vehicle_controls shows that an op may take an
  // argument. The private helpers and the OnWake and OnStart overrides are left unbound. instance
  // and isfailed are bound as statics because they belong to the class, not to one hub object.
  reg.Class<G>("Game_Controller")
      .Field("EmptyPanel", &G::EmptyPanel)
      .Field("ObjectivePanel", &G::ObjectivePanel)
      .Field("CompletedPanel", &G::CompletedPanel)
      .Field("LevelCompMsg", &G::LevelCompMsg)
      .Field("PausePanel", &G::PausePanel)
      .Field("FailedPanel", &G::FailedPanel)
      .Field("LevelfailMsg", &G::LevelfailMsg)
      .Field("watchvideoPanel", &G::watchvideoPanel)
      .Field("CoinsImage", &G::CoinsImage)
      .Field("MissionCompletedMsg", &G::MissionCompletedMsg)
      .Field("RateusPanel", &G::RateusPanel)
      .Field("RateusFeedbackPanel", &G::RateusFeedbackPanel)
      .Field("GameUI", &G::GameUI)
      .Field("dialogText", &G::dialogText)
      .Field("next_dialogBtn", &G::next_dialogBtn)
      .Field("Player", &G::Player)
      .Field("PlayerCamera", &G::PlayerCamera)
      .Field("PlayerCanvas", &G::PlayerCanvas)
      .Field("PlayerModels", &G::PlayerModels)
      .Field("PlayerAvators", &G::PlayerAvators)
      .Field("DummyPlayer", &G::DummyPlayer)
      .Field("StartCamera", &G::StartCamera)
      .Field("chefPlayer", &G::chefPlayer)
      .Field("ChefCamer", &G::ChefCamer)
      .Field("playerBikes", &G::playerBikes)
      .Field("bikeCamera", &G::bikeCamera)
      .Field("bikeController", &G::bikeController)
      .Field("pizza_Van", &G::pizza_Van)
      .Field("vanCamera", &G::vanCamera)
      .Field("vanController", &G::vanController)
      .Field("helicopter", &G::helicopter)
      .Field("helicopterCamera", &G::helicopterCamera)
      .Field("heliController", &G::heliController)
      .Field("dummybikes", &G::dummybikes)
      .Field("DummyVan", &G::DummyVan)
      .Field("DummyHelicopter", &G::DummyHelicopter)
      .Field("navigation_system", &G::navigation_system)
      .Field("navigationCanvas", &G::navigationCanvas)
      .Field("Levels", &G::Levels)
      .Field("LevelStartingCutscenes", &G::LevelStartingCutscenes)
      .Field("levelsTimeline", &G::levelsTimeline)
      .Field("Player_Positions", &G::Player_Positions)
      .Field("Vehicle_Positions", &G::Vehicle_Positions)
      .Field("level_no", &G::level_no)
      .Field("resumeTime", &G::resumeTime)
      .Field("totalresume", &G::totalresume)
      .Field("SoundSource", &G::SoundSource)
      .Field("MusicSource", &G::MusicSource)
      .Field("ClickSound", &G::ClickSound)
      .Op("skip", &G::skip)
      .Op("Game_Start", &G::Game_Start)
      .Op("rideOn", &G::rideOn)
      .Op("vehicle_controls", &G::vehicle_controls)
      .Op("CarActive", &G::CarActive)
      .Op("Door_open", &G::Door_open)
      .Op("LevelCompleted", &G::LevelCompleted)
      .Op("level2Complete", &G::level2Complete)
      .Op("LevelFailed", &G::LevelFailed)
      .Op("Level_Resumed", &G::Level_Resumed)
      .Op("Pause", &G::Pause)
      .Op("Resume", &G::Resume)
      .Op("Restart", &G::Restart)
      .Op("Home", &G::Home)
      .Op("NextLevel", &G::NextLevel)
      .Op("Sound", &G::Sound)
      .Op("Music", &G::Music)
      .Op("OnClickNextDialog", &G::OnClickNextDialog)
      .Op("level4Delivery", &G::level4Delivery)
      .Op("Stirringtask", &G::Stirringtask)
      .Op("Grillingtask", &G::Grillingtask)
      .Routine("StartingAnim", &G::StartingAnim)
      .Routine("CompletePanel", &G::CompletePanel)
      .Routine("Complete2Panel", &G::Complete2Panel)
      .Routine("Failed_Panel", &G::Failed_Panel)
      .Routine("lev4Deliver", &G::lev4Deliver)
      .Routine("stirringEnd", &G::stirringEnd)
      .Routine("grillingEnd", &G::grillingEnd)
      .Static("instance", &G::instance)
      .Static("isfailed", &G::isfailed);

  // submit() passes "panelactive" as a string to Invoke for its delayed hand-over, so renaming
  // that method has to reach the string there as well as the one here. review() overwrites stars,
  // and submit() branches on it: 3 leads to the feedback panel, 4 to the store page.
  reg.Class<RateUs_Panel>("RateUs_Panel")
      .Field("stars", &RateUs_Panel::stars)
      .Field("submitbtn", &RateUs_Panel::submitbtn)
      .Field("starButtons", &RateUs_Panel::starButtons)
      .Field("whitestar", &RateUs_Panel::whitestar)
      .Field("yellowstar", &RateUs_Panel::yellowstar)
      .Op("review", &RateUs_Panel::review)
      .Op("submit", &RateUs_Panel::submit)
      .Op("Cancel", &RateUs_Panel::Cancel)
      .Op("panelactive", &RateUs_Panel::panelactive);

  // The order of vehicles matters, since the handler indexes it with the chosen vehicle number;
  // its OnWake logs an error when there are too few entries. vehicle_Active takes a bool and
  // ignores false.
  reg.Class<Vechicle_Handler>("Vechicle_Handler")
      .Field("vehicles", &Vechicle_Handler::vehicles)
      .Op("vehicle_Active", &Vechicle_Handler::vehicle_Active);

  // Timer, TimeController and MyTimeLineController are bound in there; without this call, this
  // registration would leave them out.
  RegisterTimerClasses(reg);
}

}  // namespace game
