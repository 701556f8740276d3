/*
 * Compares casters with their last seen place and drawing to tell which depths can be reused; a
 * frame runs Begin, Keep for each caster, then End.
 */
#include "player/window/StillCasters.h"

namespace window {

void StillCasters::Begin(const glm::mat4& lightViewProj) {
  ++frame_;
  dirty_ = !valid_ || lightViewProj != box_;
  box_ = lightViewProj;
  kept_ = 0;
}

bool StillCasters::Keep(const void* id, std::uintptr_t what, const glm::mat4& place) {
  auto [it, fresh] = casters_.try_emplace(id);
  State& s = it->second;
  if (fresh) {
    // Never seen: it stands still until it moves.
    s = {place, what, frame_, frame_ - kSettleFrames, true};
    dirty_ = true;
    ++kept_;
    return true;
  }
  s.seen = frame_;
  if (s.place != place || s.what != what) {
    s.place = place;
    s.what = what;
    s.moved = frame_;
    if (s.kept) dirty_ = true;
    s.kept = false;
    return false;
  }
  // One that moved in frame 100 and then stood still joins again in frame 130.
  if (!s.kept && frame_ - s.moved >= kSettleFrames) {
    s.kept = true;
    dirty_ = true;
  }
  kept_ += s.kept;
  return s.kept;
}

bool StillCasters::End() {
  // Entries Keep did not stamp this frame are dropped; a kept one's depth must leave the map.
  for (auto it = casters_.begin(); it != casters_.end();) {
    if (it->second.seen == frame_) {
      ++it;
      continue;
    }
    if (it->second.kept) dirty_ = true;
    it = casters_.erase(it);
  }
  valid_ = true;
  return dirty_;
}

void StillCasters::Reset() {
  casters_.clear();
  valid_ = false;
}

}  // namespace window
