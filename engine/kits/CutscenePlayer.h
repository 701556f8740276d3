// Plays a timeline on its object: playback starts each time the object becomes active and ends
// once the timeline's duration of game time has passed, or when the object is hidden.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/kits/Timeline.h"

namespace eng {

class CutscenePlayer : public Component {
 public:
  Handle<Timeline> timeline;

  bool playing = false;
  double startedAt = 0.0;  // game time

  bool isPlaying() const { return playing; }
  void Play();
  void Stop() { playing = false; }

  void OnEnable() override { Play(); }
  void OnDisable() override { Stop(); }
  void OnUpdate() override;
};

}  // namespace eng
