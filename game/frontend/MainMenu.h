#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace eng {
class Label;
class AudioSource;
class Slider;
}  // namespace eng

namespace game {

// The story main menu: switches its panels, owns the sound and music switches the gameplay
// scene reads, applies the stored graphics quality and grants the first-launch coins.
class MainMenu : public eng::Component {
 public:
  static eng::Handle<MainMenu> _instance;
  static bool IsSoundOff;  // story sound effects off; not stored
  static bool IsMusicOff;  // story music off; not stored

  eng::ObjectHandle MainPanel;
  eng::ObjectHandle RewardPanel;
  eng::ObjectHandle playerSelectionPanel;
  eng::ObjectHandle VehiclesSelectionPanel;
  eng::ObjectHandle SettingPanel;
  eng::ObjectHandle ExitPanel;
  eng::Handle<eng::Label> Coins;  // may be absent
  eng::ObjectHandle MusicSource;  // active means audible
  eng::ObjectHandle SoundSource;
  eng::Handle<eng::AudioSource> ClickSound;
  eng::Handle<eng::Slider> soundslider;  // 0 off, 1 on
  eng::Handle<eng::Slider> musicslider;

  void OnWake() override;
  void OnStart() override;
  void OnUpdate() override;

  void Play();
  void BacktoMain();
  void SettingOn();
  void SettingCancel();
  // The argument is the slider's object; its value 0 means off.
  void Sound(eng::ObjectHandle slider);
  void Music(eng::ObjectHandle slider);
  void Graphics(int quality);
  void Exit();
  void ExitYes();
  void ExitNo();
  void PrivacyPolicy();
  void kelbomolink();

  void SettingControls();
  void CheckForGraohics();

  static constexpr const char* kPrivacyPolicySetting = "links.privacyPolicy";
  static constexpr const char* kPrivacyPolicyDefault = "https://familydays.example/privacy";
  static constexpr const char* kStorePageSetting = "links.menuStorePage";
  static constexpr const char* kStorePageDefault = "https://familydays.example.org/store";

 private:
  // Reads the slider on the object; false (with a log line) when there is none.
  bool SliderValue(const eng::ObjectHandle& slider, const char* op, float& value);
  void Open(const std::string& settingKey, const std::string& fallback);
};

}  // namespace game
