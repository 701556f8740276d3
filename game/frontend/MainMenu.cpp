/*
 * Switches the panels of a main menu and applies the player's settings. Waking publishes the
 * instance, gives a one-time coin grant guarded by a stored flag and sets the graphics quality;
 * starting restores normal time and brings the audio objects and sliders in line with two static
 * switches. Those switches last only as long as the program runs, while the quality choice is
 * stored.
 */
#include "game/frontend/MainMenu.h"

#include "engine/app/Application.h"
#include "engine/app/Settings.h"
#include "engine/media/Media.h"
#include "engine/ui/Ui.h"
#include "engine/world/World.h"
#include "game/frontend/MenuHelpers.h"
#include "game/services/ZantivAds.h"
#include "game/state/GameConfiguration.h"
#include "game/state/StoredKeys.h"
#include "game/state/Wallet.h"

namespace game {

eng::Handle<MainMenu> MainMenu::_instance;
bool MainMenu::IsSoundOff = false;
bool MainMenu::IsMusicOff = false;

namespace {
constexpr int kFirstLaunchCoins = 200;
constexpr int kDefaultQuality = 2;
}  // namespace

void MainMenu::OnWake() {
  _instance = HandleAs<MainMenu>();
  // LevelManager::FirstTimeRewarding sets the same key, so once either reward has been given this
  // grant is skipped.
  if (GameConfiguration::GetIntegerKeyValue(GameConfiguration::FirstTimePlayedKey) == 0) {
    // Set, not added; the flag lands with it, as a crash between them would lose the grant.
    Wallet::Set(kFirstLaunchCoins, {{GameConfiguration::FirstTimePlayedKey, 1}});
    SetActive(RewardPanel, true);
  }
  CheckForGraohics();
}

void MainMenu::OnStart() {
  // A level's outcome may have left time slowed or stopped.
  world().SetTimeScale(1.0);
  SetActive(MainPanel, true);
  SettingControls();
}

void MainMenu::OnUpdate() {
  // Polled each frame, so a balance changed elsewhere shows up without any notification.
  if (eng::Label* l = Coins.get()) l->SetText(std::to_string(Wallet::Balance()));
}

// Rebuilds the audio state from the static switches, so a choice made earlier in the same run
// survives a reload of the menu scene.
void MainMenu::SettingControls() {
  SetActive(SoundSource, !IsSoundOff);
  if (eng::Slider* s = soundslider.get()) s->SetValue(IsSoundOff ? 0.0f : 1.0f);
  SetActive(MusicSource, !IsMusicOff);
  if (eng::Slider* s = musicslider.get()) s->SetValue(IsMusicOff ? 0.0f : 1.0f);
}

void MainMenu::CheckForGraohics() {
  int quality = GameConfiguration::GetIntegerKeyValue(StoredKeys::Graphics);
  // Zero means no choice has been stored. It cannot clash with a real one, because Graphics stores
  // only 1 to 3.
  if (quality == 0) quality = kDefaultQuality;
  world().app().SetQualityLevel(quality);
}

void MainMenu::Play() {
  PlayClick(ClickSound);
  SetActive(MainPanel, false);
  SetActive(playerSelectionPanel, true);
}

void MainMenu::BacktoMain() {
  PlayClick(ClickSound);
  SetActive(MainPanel, true);
  SetActive(playerSelectionPanel, false);
}

void MainMenu::SettingOn() {
  PlayClick(ClickSound);
  SetActive(SettingPanel, true);
}

void MainMenu::SettingCancel() {
  SetActive(MainPanel, false);
  SetActive(SettingPanel, true);
  PlayClick(ClickSound);
}

bool MainMenu::SliderValue(const eng::ObjectHandle& slider, const char* op, float& value) {
  eng::Slider* s = slider ? slider->GetComponent<eng::Slider>() : nullptr;
  if (!s) {
    log().Info(std::string("MainMenu.") + op + ": the argument is not an object with a Slider");
    return false;
  }
  // Written only on success; on failure the caller's variable keeps its value, so callers must
  // check the result first.
  value = s->value;
  return true;
}

void MainMenu::Sound(eng::ObjectHandle slider) {
  float v = 0.0f;
  if (!SliderValue(slider, "Sound", v)) return;
  // Only exactly 0 counts as off; a slider at 0.1 leaves the sound on.
  IsSoundOff = v == 0.0f;
  SetActive(SoundSource, !IsSoundOff);
  PlayClick(ClickSound);
  log().Info(std::string("Sound off ") + (IsSoundOff ? "True" : "False"));
}

void MainMenu::Music(eng::ObjectHandle slider) {
  float v = 0.0f;
  if (!SliderValue(slider, "Music", v)) return;
  IsMusicOff = v == 0.0f;
  SetActive(MusicSource, !IsMusicOff);
  PlayClick(ClickSound);
}

void MainMenu::Graphics(int quality) {
  // A value outside 1 to 3, such as 5, changes neither the current quality nor the stored one,
  // though the click is still heard.
  if (quality >= 1 && quality <= 3) {
    world().app().SetQualityLevel(quality);
    GameConfiguration::SetIntegerKeyValue(StoredKeys::Graphics, quality);
  }
  PlayClick(ClickSound);
}

void MainMenu::Exit() {
  SetActive(ExitPanel, true);
  PlayClick(ClickSound);
  if (ZantivAds* ads = ZantivAds::_instance.get()) ads->PanelAds();
}

void MainMenu::ExitYes() {
  PlayClick(ClickSound);
  world().app().Quit();
}

void MainMenu::ExitNo() {
  PlayClick(ClickSound);
  SetActive(MainPanel, true);
  SetActive(ExitPanel, false);
}

// The settings entry takes precedence and the built-in address serves as the fallback, so a link
// can be changed without touching the code.
void MainMenu::Open(const std::string& settingKey, const std::string& fallback) {
  // The opener refuses (and logs) anything but a web or store address.
  world().app().OpenURL(world().settings().Get(settingKey, fallback));
}

void MainMenu::PrivacyPolicy() {
  PlayClick(ClickSound);
  Open(kPrivacyPolicySetting, kPrivacyPolicyDefault);
}

void MainMenu::kelbomolink() {
  Open(kStorePageSetting, kStorePageDefault);
}

}  // namespace game
