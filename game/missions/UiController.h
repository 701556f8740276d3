// The mission framework's in-game UI: pause, game-over, complete, rate and objective panels, a
// full-screen fader and a short warning. Every wait here runs in game time.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"

namespace eng {
class Button;
class Label;
class Image;
}  // namespace eng

namespace game {

class UiController : public eng::Component {
 public:
  static eng::Handle<UiController> instance;

  eng::ObjectHandle PlayerControlsObj;
  eng::Handle<eng::Button> pauseBtn;
  eng::ObjectHandle GameOverPanel;
  eng::Handle<eng::Button> GOHomeBtn;
  eng::Handle<eng::Button> GORestartBtn;
  eng::ObjectHandle GameCompletePanel;
  eng::Handle<eng::Button> GCHomeBtn;
  eng::Handle<eng::Button> GCRestartBtn;
  eng::Handle<eng::Button> GCNextBtn;
  eng::ObjectHandle ObjectivePanel;
  eng::Handle<eng::Button> OkBtn;
  eng::Handle<eng::Label> ObjectiveString;
  eng::ObjectHandle RateUSPanel;
  eng::ObjectHandle GamePausePanel;
  eng::Handle<eng::Button> GPHomeBtn;
  eng::Handle<eng::Button> GPRestartBtn;
  eng::Handle<eng::Button> GPResumeBtn;
  eng::Handle<eng::Image> faderScreen;
  eng::Handle<eng::Label> WarningTxt;

  static constexpr double kObjectivePauseDelay = 1.1;
  static constexpr double kAdDelay = 1.0;
  static constexpr const char* kMenuScene = "MainMenu";
  static constexpr const char* kObjectiveRoutine = "PauseAfterObjective";

  void OnWake() override;

  void Init();
  void ShowObjectivePanel(std::string text);
  void ShowGameOverPanael(bool show);
  void ShowGameCompletePanel();
  void ShowRateUsPanael(bool show);
  void FadeIn();
  void QuickFadeIn();
  void ShowWarning(std::string text);

  void OnPauseBtnClick();
  void OnResumeBtnClick();
  void OnHomeBtnClick();
  void OnRestartBtnClick();
  void OnNextBtnClick();
  void OnObjectiveOkBtnClick();
  void OnBtnClick();

  void DisableFaderScreen();
  void QuickDisableFaderScreen();
  void HideWarning();
  // Asks the interstitial broker for an advertisement while an outcome or pause panel is up.
  void AdsCall();

  eng::Routine PauseAfterObjective();

 private:
  void Play(int soundType);
  void Wire(const eng::Handle<eng::Button>& button, void (UiController::*handler)());
  void SetFaderShown(bool shown, float speed);
  void ReloadActiveScene();
  bool wired_ = false;
};

}  // namespace game
