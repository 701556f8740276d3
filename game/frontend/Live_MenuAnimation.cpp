#include "game/frontend/Live_MenuAnimation.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/media/Media.h"

namespace game {

namespace {
// The clip an entry plays: its default clip, or its first.
float ClipLength(const eng::LegacyAnimation& a) {
  if (!a.defaultClip.empty()) return a.Length(a.defaultClip);
  return a.clips.empty() ? 0.0f : a.Length(a.clips.front());
}
}  // namespace

void Live_MenuAnimation::OnEnable() {
  StartRoutine(Cycle(), "Cycle");
}

// Disabling the component alone would leave the cycle running and a later enable would start a
// second one.
void Live_MenuAnimation::OnDisable() {
  StopRoutine("Cycle");
}

eng::Routine Live_MenuAnimation::Cycle() {
  while (!_animations.empty()) {
    const int count = static_cast<int>(_animations.size());
    if (i < 0 || i >= count) {
      log().Info("Live_MenuAnimation: index " + std::to_string(i) + " is outside the " +
                 std::to_string(count) + " entries; starting again at 0");
      i = 0;
    }
    eng::LegacyAnimation* current = _animations[static_cast<std::size_t>(i)].get();
    if (!current) {
      log().Info("Live_MenuAnimation: entry " + std::to_string(i) + " has no animation");
      co_return;
    }
    float length = ClipLength(*current);
    // A clip without a length still shows for a frame, so the cycle cannot spin in one frame.
    if (length > 0.0f)
      co_await eng::WaitSeconds{length};
    else
      co_await eng::WaitFrame{};
    if (eng::LegacyAnimation* shown = _animations[static_cast<std::size_t>(i)].get())
      shown->object().SetActive(false);
    i = (i + 1) % count;
    if (eng::LegacyAnimation* next = _animations[static_cast<std::size_t>(i)].get())
      next->object().SetActive(true);
  }
}

}  // namespace game
