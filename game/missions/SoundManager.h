// The mission framework's named sounds: one music channel and one effects channel, with a clip
// per sound type set in the scene. "Music" and "Sound" (0 on, anything else off) are read on
// every request, so a switch applies to the next sound.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "game/missions/SoundType.h"

namespace eng {
class AudioSource;
}

namespace game {

class SoundManager : public eng::Component {
 public:
  static eng::Handle<SoundManager> instance;

  eng::Handle<eng::AudioSource> BGAudioSource;
  eng::Handle<eng::AudioSource> SoundAudioSource;
  std::string BGSound;
  std::string trapSound;
  std::string doorSound;
  std::string mainDoorSound;
  std::string childLaughingSound;
  std::string playerHurtSound;
  std::string playerHealthSound;
  std::string witchLaughingSound;
  std::string AiHurtSound;
  std::string AiAttackSound;
  std::string screamSound;
  std::string btnClickSound;
  std::string gameOverSound;
  std::string gameCompleteSound;
  std::string ghostWisperingSound;
  std::string Code;

  static constexpr const char* kGameplayScene = "GamePlay";

  void OnWake() override;
  void OnStart() override;

  void PlaySounds(SoundType soundType);
  void StopSounds(SoundType soundType);
  // The same by number, as scene bindings pass them. A number outside the sound types is logged
  // and plays nothing; stopping by it stops the effects channel.
  void PlaySoundsByNumber(int soundType);
  void StopSoundsByNumber(int soundType);

  // The clip field of a sound type, by position in the declared order.
  const std::string& ClipOf(SoundType soundType) const;
  static const char* ClipFieldName(SoundType soundType);

 private:
  bool KnownType(int soundType) const;
};

}  // namespace game
