/*
 * Describes the mission framework's components to the engine registry under string names. Each
 * chain opens with a class name and adds its fields, callable operations and static members, with
 * marks such as Required placed straight after the field they qualify. The strings are separate
 * from the C++ identifiers, so renaming a member does not rename its entry. Several operation
 * names also appear as text in Invoke calls in the component sources, and the two spellings have
 * to stay equal.
 */
#include "engine/core/Registry.h"
#include "engine/media/Media.h"
#include "engine/ui/Ui.h"
#include "game/missions/DestroyObject.h"
#include "game/missions/GameManager.h"
#include "game/missions/GlobalScripts.h"
#include "game/missions/LevelController.h"
#include "game/missions/ObjectiveHandler_SG4.h"
#include "game/missions/ObjecttiveController.h"
#include "game/missions/Settings.h"
#include "game/missions/SoundManager.h"
#include "game/missions/TouchZone.h"
#include "game/missions/UiController.h"

namespace game {

// Lifecycle overrides such as OnWake and OnStart are virtual functions of the components and have
// no entries here. The record types Level, Objective and AssociatedObject are not listed either;
// they describe their fields through RecordFields in their own headers.
void RegisterMissionsClasses(eng::Registry& reg) {
  // This class has only a static entry. ObjectiveHandler_SG4 copies the value in its OnStart, so a
  // change made after that does not move a running display to another level.
  reg.Class<GlobalScripts>("GlobalScripts")
      .Static("CurrLevelIndex", &GlobalScripts::CurrLevelIndex);

  // Only the two audio sources are marked Required; the clips are not. The operations PlaySounds
  // and StopSounds are bound to members with other names, PlaySoundsByNumber and
  // StopSoundsByNumber, so a search for the registered name alone will not find the code that
  // runs.
  reg.Class<SoundManager>("SoundManager")
      .Field("BGAudioSource", &SoundManager::BGAudioSource)
      .Required()
      .Field("SoundAudioSource", &SoundManager::SoundAudioSource)
      .Required()
      .Field("BGSound", &SoundManager::BGSound)
      .Field("trapSound", &SoundManager::trapSound)
      .Field("doorSound", &SoundManager::doorSound)
      .Field("mainDoorSound", &SoundManager::mainDoorSound)
      .Field("childLaughingSound", &SoundManager::childLaughingSound)
      .Field("playerHurtSound", &SoundManager::playerHurtSound)
      .Field("playerHealthSound", &SoundManager::playerHealthSound)
      .Field("witchLaughingSound", &SoundManager::witchLaughingSound)
      .Field("AiHurtSound", &SoundManager::AiHurtSound)
      .Field("AiAttackSound", &SoundManager::AiAttackSound)
      .Field("screamSound", &SoundManager::screamSound)
      .Field("btnClickSound", &SoundManager::btnClickSound)
      .Field("gameOverSound", &SoundManager::gameOverSound)
      .Field("gameCompleteSound", &SoundManager::gameCompleteSound)
      .Field("ghostWisperingSound", &SoundManager::ghostWisperingSound)
      .Field("Code", &SoundManager::Code)
      .Op("PlaySounds", &SoundManager::PlaySoundsByNumber)
      .Op("StopSounds", &SoundManager::StopSoundsByNumber)
      .Static("instance", &SoundManager::instance);

  // CheckForMusic is overloaded, so the cast picks the version without parameters; without it the
  // compiler could not tell which member function is meant. CheckForSound needs no cast.
  reg.Class<Settings>("Settings")
      .Field("MusicOnBtn", &Settings::MusicOnBtn)
      .Field("SoundOnBtn", &Settings::SoundOnBtn)
      .Field("MusicOffBtn", &Settings::MusicOffBtn)
      .Field("SoundOffBtn", &Settings::SoundOffBtn)
      .Field("MusicVal", &Settings::MusicVal)
      .Field("SoundVal", &Settings::SoundVal)
      .Op("OnMusicBtnClick", &Settings::OnMusicBtnClick)
      .Op("OnSoundBtnClick", &Settings::OnSoundBtnClick)
      .Op("CheckForMusic", static_cast<void (Settings::*)()>(&Settings::CheckForMusic))
      .Op("CheckForSound", &Settings::CheckForSound);

  // The objective panel and its OK button are the only Required fields. PauseAfterObjective is
  // entered with Routine instead of Op, unlike the other callable members. Spellings such as
  // ShowGameOverPanael match the member names and should be changed in both places or not at all.
  reg.Class<UiController>("UiController")
      .Field("PlayerControlsObj", &UiController::PlayerControlsObj)
      .Field("pauseBtn", &UiController::pauseBtn)
      .Field("GameOverPanel", &UiController::GameOverPanel)
      .Field("GOHomeBtn", &UiController::GOHomeBtn)
      .Field("GORestartBtn", &UiController::GORestartBtn)
      .Field("GameCompletePanel", &UiController::GameCompletePanel)
      .Field("GCHomeBtn", &UiController::GCHomeBtn)
      .Field("GCRestartBtn", &UiController::GCRestartBtn)
      .Field("GCNextBtn", &UiController::GCNextBtn)
      .Field("ObjectivePanel", &UiController::ObjectivePanel)
      .Required()
      .Field("OkBtn", &UiController::OkBtn)
      .Required()
      .Field("ObjectiveString", &UiController::ObjectiveString)
      .Field("RateUSPanel", &UiController::RateUSPanel)
      .Field("GamePausePanel", &UiController::GamePausePanel)
      .Field("GPHomeBtn", &UiController::GPHomeBtn)
      .Field("GPRestartBtn", &UiController::GPRestartBtn)
      .Field("GPResumeBtn", &UiController::GPResumeBtn)
      .Field("faderScreen", &UiController::faderScreen)
      .Field("WarningTxt", &UiController::WarningTxt)
      .Op("Init", &UiController::Init)
      .Op("ShowObjectivePanel", &UiController::ShowObjectivePanel)
      .Op("ShowGameOverPanael", &UiController::ShowGameOverPanael)
      .Op("ShowGameCompletePanel", &UiController::ShowGameCompletePanel)
      .Op("ShowRateUsPanael", &UiController::ShowRateUsPanael)
      .Op("FadeIn", &UiController::FadeIn)
      .Op("QuickFadeIn", &UiController::QuickFadeIn)
      .Op("ShowWarning", &UiController::ShowWarning)
      .Op("OnPauseBtnClick", &UiController::OnPauseBtnClick)
      .Op("OnResumeBtnClick", &UiController::OnResumeBtnClick)
      .Op("OnHomeBtnClick", &UiController::OnHomeBtnClick)
      .Op("OnRestartBtnClick", &UiController::OnRestartBtnClick)
      .Op("OnNextBtnClick", &UiController::OnNextBtnClick)
      .Op("OnObjectiveOkBtnClick", &UiController::OnObjectiveOkBtnClick)
      .Op("OnBtnClick", &UiController::OnBtnClick)
      .Op("DisableFaderScreen", &UiController::DisableFaderScreen)
      .Op("QuickDisableFaderScreen", &UiController::QuickDisableFaderScreen)
      .Op("HideWarning", &UiController::HideWarning)
      .Op("AdsCall", &UiController::AdsCall)
      .Routine("PauseAfterObjective", &UiController::PauseAfterObjective)
      .Static("instance", &UiController::instance);

  // ShowPanel must stay under this exact name, since ShowEachObjectiveText passes it to Invoke as
  // text. A value set for currentObjective lasts only until Init, which puts it back to 0 in a
  // task-based level.
  reg.Class<LevelController>("LevelController")
      .Field("objectString", &LevelController::objectString)
      .Field("IntroCutSceneObj", &LevelController::IntroCutSceneObj)
      .Field("objectivesForThisLevel", &LevelController::objectivesForThisLevel)
      .Field("ObjectivesDescription", &LevelController::ObjectivesDescription)
      .Field("isTaskBasedLevel", &LevelController::isTaskBasedLevel)
      .Field("currentObjective", &LevelController::currentObjective)
      .Op("Init", &LevelController::Init)
      .Op("DisableAllObjectives", &LevelController::DisableAllObjectives)
      .Op("EnableNextObject", &LevelController::EnableNextObject)
      .Op("ShowEachObjectiveText", &LevelController::ShowEachObjectiveText)
      .Op("ShowPanel", &LevelController::ShowPanel)
      .Op("ObjectiveComplete", &LevelController::ObjectiveComplete)
      .Op("CheckForObjectives", &LevelController::CheckForObjectives);

  // The level list needs at least one entry, because with none Init settles on level 0 but has
  // nothing to activate. Values set for currentLevel are replaced by Init from the stored
  // selection, and currentLevelController is replaced when a level is unlocked. ActivatePlayer is
  // also the name FadeIn passes to Invoke. WaitForRevivePayout has no entry, as RevivePlayer
  // starts it directly.
  reg.Class<GameManager>("GameManager")
      .Field("uiController", &GameManager::uiController)
      .Required()
      .Field("levels", &GameManager::levels)
      .MinCount(1)
      .Field("currentLevelController", &GameManager::currentLevelController)
      .Field("currentLevel", &GameManager::currentLevel)
      .Field("isplayedOnce", &GameManager::isplayedOnce)
      .Op("Init", &GameManager::Init)
      .Op("UnlockLevel", &GameManager::UnlockLevel)
      .Op("ShowObjectiveOfCurrentLevel", &GameManager::ShowObjectiveOfCurrentLevel)
      .Op("InitLevel", &GameManager::InitLevel)
      .Op("StartGamePlay", &GameManager::StartGamePlay)
      .Op("FadeIn", &GameManager::FadeIn)
      .Op("ActivatePlayer", &GameManager::ActivatePlayer)
      .Op("LevelComplete", &GameManager::LevelComplete)
      .Op("ShowLevelCompletePanel", &GameManager::ShowLevelCompletePanel)
      .Op("PlayerDied", &GameManager::PlayerDied)
      .Op("RevivePlayer", &GameManager::RevivePlayer)
      .Op("CheckForRewardedVideo", &GameManager::CheckForRewardedVideo)
      .Static("instance", &GameManager::instance);

  // LeverSequence is left out because LeverActivate starts it directly; LeverActivate is the
  // registered way in.
  reg.Class<ObjecttiveController>("ObjecttiveController")
      .Field("cutSceneForThisObjective", &ObjecttiveController::cutSceneForThisObjective)
      .Field("leverObjForThisLevel", &ObjecttiveController::leverObjForThisLevel)
      .Field("leverDoorForThisLevel", &ObjecttiveController::leverDoorForThisLevel)
      .Op("ShowCutSceneOfThisObjective", &ObjecttiveController::ShowCutSceneOfThisObjective)
      .Op("LeverActivate", &ObjecttiveController::LeverActivate);

  // The range keeps the delay from being negative; the default of 5 seconds lies well inside it.
  // DestroyThisObj is the text OnStart passes to Invoke, while the cutscene routine is started
  // directly and has no entry.
  reg.Class<DestroyObject>("DestroyObject")
      .Field("destroyTime", &DestroyObject::destroyTime)
      .Range(0.0, 1e6)
      .Field("extraObject", &DestroyObject::extraObject)
      .Op("DestroyThisObj", &DestroyObject::DestroyThisObj);

  // Running state is registered next to the settings, but OnStart clears Started and overwrites
  // currentLevel from GlobalScripts, so values set for those two before then have no effect.
  // InitObjeiveMech likewise resets Progress to 0. The two highlight operations carry the names
  // that the text methods pass to Invoke.
  reg.Class<ObjectiveHandler_SG4>("ObjectiveHandler_SG4")
      .Field("AllObjectives", &ObjectiveHandler_SG4::AllObjectives)
      .Field("toFade", &ObjectiveHandler_SG4::toFade)
      .Field("currentLevel", &ObjectiveHandler_SG4::currentLevel)
      .Field("Started", &ObjectiveHandler_SG4::Started)
      .Field("Progress", &ObjectiveHandler_SG4::Progress)
      .Field("Enemies", &ObjectiveHandler_SG4::Enemies)
      .Field("lastcheckpointtext", &ObjectiveHandler_SG4::lastcheckpointtext)
      .Field("fading", &ObjectiveHandler_SG4::fading)
      .Field("fadeIn", &ObjectiveHandler_SG4::fadeIn)
      .Field("fadeOut", &ObjectiveHandler_SG4::fadeOut)
      .Op("InitObjeiveMech", &ObjectiveHandler_SG4::InitObjeiveMech)
      .Op("Progressed", &ObjectiveHandler_SG4::Progressed)
      .Op("EnemyKilled", &ObjectiveHandler_SG4::EnemyKilled)
      .Op("checklastobjective", &ObjectiveHandler_SG4::checklastobjective)
      .Op("settextontext", &ObjectiveHandler_SG4::settextontext)
      .Op("on_highlightedtext", &ObjectiveHandler_SG4::on_highlightedtext)
      .Op("off_highlightedtext", &ObjectiveHandler_SG4::off_highlightedtext)
      .Op("FadingIn", &ObjectiveHandler_SG4::FadingIn)
      .Op("FadingOut", &ObjectiveHandler_SG4::FadingOut)
      .Op("OutOfViewProcess", &ObjectiveHandler_SG4::OutOfViewProcess)
      .Op("level_caseScenerio", &ObjectiveHandler_SG4::level_caseScenerio)
      .Static("instance", &ObjectiveHandler_SG4::instance);

  // Only data is registered for this class: a tag and the two fields for entering and leaving. It
  // has no operations and no static instance.
  reg.Class<TouchZone>("TouchZone")
      .Field("touchTag", &TouchZone::touchTag)
      .Field("onEnter", &TouchZone::onEnter)
      .Field("onLeave", &TouchZone::onLeave);
}

}  // namespace game
