/*
 * Play notes the game time and OnUpdate clears playing once the timeline's duration has passed;
 * with no timeline the length is 0, so playback ends at the first update.
 */
#include "engine/kits/CutscenePlayer.h"

#include "engine/core/SceneObject.h"
#include "engine/world/World.h"

namespace eng {

void CutscenePlayer::Play() {
  playing = true;
  startedAt = world().time().time;
}

void CutscenePlayer::OnUpdate() {
  if (!playing) return;
  const double length = timeline ? timeline->duration : 0.0;
  if (world().time().time + kTimeTolerance >= startedAt + length) playing = false;
}

}  // namespace eng
