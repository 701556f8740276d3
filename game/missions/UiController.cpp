#include "game/missions/UiController.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/media/Media.h"
#include "engine/ui/Ui.h"
#include "engine/world/World.h"
#include "game/missions/SoundManager.h"
#include "game/services/ZantivAds.h"
#include "game/state/Activation.h"

namespace game {

eng::Handle<UiController> UiController::instance;

namespace {
bool IsActive(const eng::ObjectHandle& object) {
  return object && object->activeInHierarchy();
}
}  // namespace

void UiController::OnWake() {
  instance = HandleAs<UiController>();
}

void UiController::Wire(const eng::Handle<eng::Button>& button, void (UiController::*handler)()) {
  if (eng::Button* b = button.get())
    b->onClick.AddListener([self = HandleAs<UiController>(), handler] {
      if (UiController* ui = self.get()) (ui->*handler)();
    });
}

void UiController::Init() {
  // A second Init must not double every handler.
  if (!wired_) {
    wired_ = true;
    Wire(pauseBtn, &UiController::OnPauseBtnClick);
    Wire(GCHomeBtn, &UiController::OnHomeBtnClick);
    Wire(GOHomeBtn, &UiController::OnHomeBtnClick);
    Wire(GPHomeBtn, &UiController::OnHomeBtnClick);
    Wire(GCRestartBtn, &UiController::OnRestartBtnClick);
    Wire(GORestartBtn, &UiController::OnRestartBtnClick);
    Wire(GPRestartBtn, &UiController::OnRestartBtnClick);
    Wire(OkBtn, &UiController::OnObjectiveOkBtnClick);
    Wire(GCNextBtn, &UiController::OnNextBtnClick);
    Wire(GPResumeBtn, &UiController::OnResumeBtnClick);
  }
  SetActive(PlayerControlsObj, false);
}

// The panel operations expect a sound manager in the scene; without one they act silently.
void UiController::Play(int soundType) {
  if (SoundManager* sounds = SoundManager::instance.get())
    sounds->PlaySounds(static_cast<SoundType>(soundType));
  else
    log().Info(Where() + ": no sound manager in the scene");
}

void UiController::ShowObjectivePanel(std::string text) {
  Play(static_cast<int>(SoundType::scream));
  if (eng::Label* l = ObjectiveString.get()) l->SetText(std::move(text));
  if (eng::Button* ok = OkBtn.get()) ok->interactable = false;
  SetActive(ObjectivePanel, true);
  // One pending pause at a time: a panel shown again restarts the wait instead of leaving a
  // second routine that would pause the game after OK with no panel up.
  StopRoutine(kObjectiveRoutine);
  StartRoutine(PauseAfterObjective(), kObjectiveRoutine);
}

eng::Routine UiController::PauseAfterObjective() {
  // At time scale 0 a wait of game time never ends and OK would stay disabled: wait real time.
  if (world().timeScale() == 0.0)
    co_await eng::WaitRealSeconds{kObjectivePauseDelay};
  else
    co_await eng::WaitSeconds{kObjectivePauseDelay};
  world().SetTimeScale(0.0);
  if (eng::Button* ok = OkBtn.get()) ok->interactable = true;
}

void UiController::OnObjectiveOkBtnClick() {
  OnBtnClick();
  StopRoutine(kObjectiveRoutine);
  SetActive(ObjectivePanel, false);
  // Under the pause panel the game stays paused: its Resume restarts time.
  if (!IsActive(GamePausePanel)) world().SetTimeScale(1.0);
}

void UiController::ShowGameOverPanael(bool show) {
  Play(static_cast<int>(SoundType::gameOver));
  SetActive(GameOverPanel, show);
  if (show) Invoke("AdsCall", kAdDelay);
}

void UiController::ShowGameCompletePanel() {
  Play(static_cast<int>(SoundType::gameComplete));
  SetActive(GameCompletePanel, true);
  Invoke("AdsCall", kAdDelay);
}

void UiController::ShowRateUsPanael(bool show) {
  Play(static_cast<int>(SoundType::scream));
  SetActive(RateUSPanel, show);
}

void UiController::AdsCall() {
  // Timed in game time, so a pause's call comes due only after resuming: no ad then.
  if (!IsActive(GameOverPanel) && !IsActive(GameCompletePanel) && !IsActive(GamePausePanel)) return;
  if (ZantivAds* ads = ZantivAds::_instance.get()) ads->PanelAds();
}

void UiController::SetFaderShown(bool shown, float speed) {
  eng::Image* fader = faderScreen.get();
  if (!fader) {
    log().Info(Where() + ": field 'faderScreen' is empty");
    return;
  }
  if (shown)
    if (auto* anim = fader->object().GetComponent<eng::Animator>()) anim->speed = speed;
  fader->object().SetActive(shown);
}

void UiController::FadeIn() {
  SetFaderShown(true, 1.0f);
  Invoke("DisableFaderScreen", 2.0);
}

void UiController::QuickFadeIn() {
  SetFaderShown(true, 2.0f);
  Invoke("QuickDisableFaderScreen", 1.0);
}

void UiController::DisableFaderScreen() {
  SetFaderShown(false, 1.0f);
}

void UiController::QuickDisableFaderScreen() {
  SetFaderShown(false, 1.0f);
}

void UiController::ShowWarning(std::string text) {
  eng::Label* warning = WarningTxt.get();
  if (!warning) return;
  warning->SetText(std::move(text));
  warning->object().SetActive(true);
  Invoke("HideWarning", 3.0);
}

void UiController::HideWarning() {
  if (eng::Label* warning = WarningTxt.get()) warning->object().SetActive(false);
}

void UiController::OnPauseBtnClick() {
  OnBtnClick();
  world().SetTimeScale(0.0);
  SetActive(GamePausePanel, true);
  Invoke("AdsCall", kAdDelay);
}

void UiController::OnResumeBtnClick() {
  OnBtnClick();
  SetActive(GamePausePanel, false);
  world().SetTimeScale(1.0);
}

void UiController::OnHomeBtnClick() {
  OnBtnClick();
  world().SetTimeScale(1.0);
  world().LoadScene(std::string(kMenuScene));
}

void UiController::OnRestartBtnClick() {
  world().SetTimeScale(1.0);
  OnBtnClick();
  ReloadActiveScene();
}

void UiController::OnNextBtnClick() {
  OnBtnClick();
  world().SetTimeScale(1.0);
  ReloadActiveScene();
}

// By index: the same scene as by name for the build list, and a scene file outside it reloads
// from its file even when the build list holds a scene of the same name.
void UiController::ReloadActiveScene() {
  world().LoadScene(world().activeSceneIndex());
}

void UiController::OnBtnClick() {
  if (SoundManager* sounds = SoundManager::instance.get()) sounds->PlaySounds(SoundType::btn_click);
}

}  // namespace game
