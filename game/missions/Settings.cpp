/*
 * Keeps four buttons in step with the stored music and effects switches and passes changes on to
 * the sound manager. OnStart reads both switches; a click stores the new value, swaps the buttons
 * and plays a click sound. Without a sound manager, storing and swapping still work.
 */
#include "game/missions/Settings.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/media/Media.h"
#include "engine/ui/Ui.h"
#include "game/missions/SoundManager.h"
#include "game/state/GameConfiguration.h"

namespace game {

namespace {
void Show(const eng::Handle<eng::Button>& button, bool active) {
  if (eng::Button* b = button.get()) b->object().SetActive(active);
}
}  // namespace

void Settings::OnStart() {
  CheckForMusic();
}

void Settings::CheckForMusic() {
  MusicVal = GameConfiguration::GetIntegerKeyValue(GameConfiguration::MusicKey);
  SoundVal = GameConfiguration::GetIntegerKeyValue(GameConfiguration::SoundKey);
  SoundManager* sounds = SoundManager::instance.get();
  if (!sounds) log().Info(Where() + ": no sound manager in the scene");
  if (MusicVal != 0) {
    Show(MusicOffBtn, false);
    Show(MusicOnBtn, true);
    if (sounds)
      if (eng::AudioSource* music = sounds->BGAudioSource.get()) music->Stop();
  } else {
    Show(MusicOnBtn, false);
    Show(MusicOffBtn, true);
    if (sounds) sounds->PlaySounds(SoundType::BG_sound);
  }
  CheckForSound(SoundVal == 0);
}

void Settings::OnMusicBtnClick(bool on) {
  SoundManager* sounds = SoundManager::instance.get();
  // Stored before any PlaySounds call, which reads the switch itself: with the old 1 still in
  // place, turning music on would start nothing.
  GameConfiguration::SetIntegerKeyValue(GameConfiguration::MusicKey, on ? 0 : 1);
  if (sounds) {
    if (on)
      sounds->PlaySounds(SoundType::BG_sound);
    else if (eng::AudioSource* music = sounds->BGAudioSource.get())
      music->Stop();
  }
  // This overload only swaps the buttons; the one without an argument would request the music a
  // second time.
  CheckForMusic(on);
  if (sounds) sounds->PlaySounds(SoundType::btn_click);
}

void Settings::OnSoundBtnClick(bool on) {
  // Stored first, so the click sound below is heard when effects go on and stays silent when they
  // go off.
  GameConfiguration::SetIntegerKeyValue(GameConfiguration::SoundKey, on ? 0 : 1);
  CheckForSound(on);
  if (SoundManager* sounds = SoundManager::instance.get()) sounds->PlaySounds(SoundType::btn_click);
}

void Settings::CheckForMusic(bool on) {
  Show(MusicOnBtn, !on);
  Show(MusicOffBtn, on);
}

void Settings::CheckForSound(bool on) {
  Show(SoundOnBtn, !on);
  Show(SoundOffBtn, on);
}

}  // namespace game
