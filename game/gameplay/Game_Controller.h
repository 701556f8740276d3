// The gameplay hub: starts the chosen level with the chosen character and vehicle, switches the
// player between walking, riding and cooking, and ends levels in completion or failure.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"

namespace eng {
class Label;
class Canvas;
class AudioSource;
class Camera;
class NavigationMarkerSystem;
class Timeline;
}  // namespace eng

namespace game {

class Game_Controller : public eng::Component {
 public:
  static eng::Handle<Game_Controller> instance;
  static bool isfailed;

  // Panels and messages.
  eng::ObjectHandle EmptyPanel;
  eng::ObjectHandle ObjectivePanel;
  eng::ObjectHandle CompletedPanel;
  eng::ObjectHandle LevelCompMsg;
  eng::ObjectHandle PausePanel;
  // The pause panel is up: a paused game stands still until its Resume, so what would set the
  // time scale back to 1 meanwhile (a dialog line, a completion reached under the panel) leaves
  // it as the pause set it.
  bool PausePanelShown() const;
  eng::ObjectHandle FailedPanel;
  eng::ObjectHandle LevelfailMsg;
  eng::ObjectHandle watchvideoPanel;
  eng::ObjectHandle CoinsImage;
  eng::ObjectHandle MissionCompletedMsg;
  eng::ObjectHandle RateusPanel;
  eng::ObjectHandle RateusFeedbackPanel;
  std::vector<eng::ObjectHandle> GameUI;

  // Dialog display of the conversations.
  eng::Handle<eng::Label> dialogText;
  eng::ObjectHandle next_dialogBtn;

  // Walking player and cameras.
  eng::ObjectHandle Player;
  eng::ObjectHandle PlayerCamera;
  eng::Handle<eng::Canvas> PlayerCanvas;
  std::vector<eng::ObjectHandle> PlayerModels;
  std::vector<std::string> PlayerAvators;
  eng::ObjectHandle DummyPlayer;
  eng::ObjectHandle StartCamera;
  eng::ObjectHandle chefPlayer;
  eng::ObjectHandle ChefCamer;

  // Vehicles, by vehicle index.
  std::vector<eng::ObjectHandle> playerBikes;
  eng::ObjectHandle bikeCamera;
  eng::Handle<eng::Canvas> bikeController;
  eng::ObjectHandle pizza_Van;
  eng::ObjectHandle vanCamera;
  eng::Handle<eng::Canvas> vanController;
  eng::ObjectHandle helicopter;
  eng::ObjectHandle helicopterCamera;
  eng::Handle<eng::Canvas> heliController;
  std::vector<eng::ObjectHandle> dummybikes;
  eng::ObjectHandle DummyVan;
  eng::ObjectHandle DummyHelicopter;

  // Navigation markers.
  eng::Handle<eng::NavigationMarkerSystem> navigation_system;
  eng::Handle<eng::Canvas> navigationCanvas;

  // Per level, by level number.
  std::vector<eng::ObjectHandle> Levels;
  std::vector<eng::ObjectHandle> LevelStartingCutscenes;
  std::vector<eng::Handle<eng::Timeline>> levelsTimeline;
  std::vector<eng::ObjectHandle> Player_Positions;
  std::vector<eng::ObjectHandle> Vehicle_Positions;

  int level_no = 0;
  int resumeTime = 0;
  int totalresume = 0;

  // Audio: an active source object is audible.
  eng::ObjectHandle SoundSource;
  eng::ObjectHandle MusicSource;
  eng::Handle<eng::AudioSource> ClickSound;

  void OnWake() override;
  void OnStart() override;

  // Start-up.
  void skip();
  void Game_Start();
  eng::Routine StartingAnim();

  // Player modes.
  void rideOn();
  void vehicle_controls(bool);
  void CarActive();
  void Door_open();

  // Outcome, pause and panels.
  void LevelCompleted();
  void level2Complete();
  void LevelFailed();
  void Level_Resumed();
  void Pause();
  void Resume();
  void Restart();
  void Home();
  void NextLevel();
  void Sound();
  void Music();
  void OnClickNextDialog();
  eng::Routine CompletePanel();
  eng::Routine Complete2Panel();
  eng::Routine Failed_Panel();

  // Hand-back from the cooking and delivery steps.
  void level4Delivery();
  void Stirringtask();
  void Grillingtask();
  eng::Routine lev4Deliver();
  eng::Routine stirringEnd();
  eng::Routine grillingEnd();

 private:
  void ReportBadSceneData();
  void PlaceParkedVehicle();
  void FindNavigationSystem();
  void PointMarkersAt(eng::Handle<eng::Camera> camera, const eng::ObjectHandle& body);
  void ApplyLevelProgress();
  void SilenceHurryUp();
  void SetGameUI(bool active);
  void ShowOutcomePanel();
  void ShowPanelAds();
  void PlayClick();
  void ShowCookingPlayer();
  void ReloadActiveScene();
};

}  // namespace game
