/*
 * Turns a sound type into playback on one of two audio sources, one for music and one for effects.
 * PlaySounds checks the stored switch of the channel, puts the matching clip on the source and
 * starts it; the stop calls ignore the switches. OnWake publishes the shared instance and logs
 * empty fields, and OnStart requests the music in the gameplay scene.
 */
#include "game/missions/SoundManager.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/media/Media.h"
#include "engine/world/World.h"
#include "game/state/GameConfiguration.h"

namespace game {

eng::Handle<SoundManager> SoundManager::instance;

namespace {
// Names for the log, indexed by the number of the sound type, so the order must match SoundType
// and the list in ClipOf. The array size is fixed: leaving an entry out would still compile and
// put a null pointer at the end.
constexpr const char* kClipFields[kSoundTypeCount] = {"BGSound",
                                                      "trapSound",
                                                      "doorSound",
                                                      "mainDoorSound",
                                                      "childLaughingSound",
                                                      "playerHurtSound",
                                                      "playerHealthSound",
                                                      "witchLaughingSound",
                                                      "AiHurtSound",
                                                      "AiAttackSound",
                                                      "screamSound",
                                                      "btnClickSound",
                                                      "gameOverSound",
                                                      "gameCompleteSound",
                                                      "ghostWisperingSound",
                                                      "Code"};
}  // namespace

const char* SoundManager::ClipFieldName(SoundType soundType) {
  return kClipFields[static_cast<int>(soundType)];
}

// Picks the field by position: SoundType::door is 2 and gives doorSound. The index is not checked
// here, which is why PlaySoundsByNumber asks KnownType first. The result refers to the member
// itself, not to a copy.
const std::string& SoundManager::ClipOf(SoundType soundType) const {
  const std::string* clips[kSoundTypeCount] = {&BGSound,
                                               &trapSound,
                                               &doorSound,
                                               &mainDoorSound,
                                               &childLaughingSound,
                                               &playerHurtSound,
                                               &playerHealthSound,
                                               &witchLaughingSound,
                                               &AiHurtSound,
                                               &AiAttackSound,
                                               &screamSound,
                                               &btnClickSound,
                                               &gameOverSound,
                                               &gameCompleteSound,
                                               &ghostWisperingSound,
                                               &Code};
  return *clips[static_cast<int>(soundType)];
}

void SoundManager::OnWake() {
  instance = HandleAs<SoundManager>();
  // An empty clip plays silence; say which ones so a scene author sees the gap.
  std::string missing;
  for (int i = 0; i < kSoundTypeCount; ++i)
    if (ClipOf(static_cast<SoundType>(i)).empty())
      missing += (missing.empty() ? "" : ", ") + std::string(kClipFields[i]);
  if (!missing.empty()) log().Info(Where() + ": no clip in " + missing);
  if (!BGAudioSource) log().Info(Where() + ": field 'BGAudioSource' is empty");
  if (!SoundAudioSource) log().Info(Where() + ": field 'SoundAudioSource' is empty");
}

void SoundManager::OnStart() {
  // In a scene of another name the music waits for a request from elsewhere, such as the settings
  // panel.
  if (world().activeSceneName() == kGameplayScene) PlaySounds(SoundType::BG_sound);
}

// The two switches work independently. With Music at 0 and Sound at 1, a BG_sound request starts
// the music and then returns at the Sound test, while btn_click plays nothing.
void SoundManager::PlaySounds(SoundType soundType) {
  if (soundType == SoundType::BG_sound &&
      GameConfiguration::GetIntegerKeyValue(GameConfiguration::MusicKey) == 0) {
    if (eng::AudioSource* music = BGAudioSource.get()) {
      music->clip = BGSound;
      music->Play();
    }
  }
  if (GameConfiguration::GetIntegerKeyValue(GameConfiguration::SoundKey) != 0) return;
  // A music request gets this far when effects are on; without this return BGSound would play on
  // the effects source too.
  if (soundType == SoundType::BG_sound) return;
  // Putting the clip on the one effects source cuts off whatever effect still plays.
  if (eng::AudioSource* effects = SoundAudioSource.get()) {
    effects->clip = ClipOf(soundType);
    effects->Play();
  }
}

// Effects share one source, so stopping door also cuts off a scream that has since replaced it.
void SoundManager::StopSounds(SoundType soundType) {
  StopSoundsByNumber(static_cast<int>(soundType));
}

bool SoundManager::KnownType(int soundType) const {
  // With 16 types, 15 is the last number accepted; 16 and -1 are logged and refused.
  if (soundType >= 0 && soundType < kSoundTypeCount) return true;
  log().Info(Where() + ": unknown sound type " + std::to_string(soundType));
  return false;
}

void SoundManager::PlaySoundsByNumber(int soundType) {
  if (KnownType(soundType)) PlaySounds(static_cast<SoundType>(soundType));
}

// Every value but the music's stops the effects channel, also one outside the sound types.
void SoundManager::StopSoundsByNumber(int soundType) {
  const eng::Handle<eng::AudioSource>& channel =
      soundType == static_cast<int>(SoundType::BG_sound) ? BGAudioSource : SoundAudioSource;
  if (eng::AudioSource* s = channel.get()) s->Stop();
}

}  // namespace game
