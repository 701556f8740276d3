// The mission framework's settings panel: on and off buttons for music and effects, stored under
// "Music" and "Sound" (0 on, 1 off; any value but 0 reads as off).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace eng {
class Button;
}

namespace game {

class Settings : public eng::Component {
 public:
  eng::Handle<eng::Button> MusicOnBtn;   // shown while music is off
  eng::Handle<eng::Button> SoundOnBtn;   // shown while effects are off
  eng::Handle<eng::Button> MusicOffBtn;  // shown while music is on
  eng::Handle<eng::Button> SoundOffBtn;  // shown while effects are on
  int MusicVal = 0;
  int SoundVal = 0;

  void OnStart() override;

  void OnMusicBtnClick(bool on);
  void OnSoundBtnClick(bool on);
  // Shows the buttons for both stored switches and applies the music switch.
  void CheckForMusic();
  void CheckForMusic(bool on);
  void CheckForSound(bool on);
};

}  // namespace game
