/*
 * Places a marker by clamping its wanted centre into the screen, then trying four spots around
 * each box to avoid and taking the nearest clear one; BoxesOverlap is the test throughout.
 */
#include "player/window/MarkerPlace.h"

#include <algorithm>
#include <limits>

namespace window {

bool BoxesOverlap(const Box& a, const Box& b) {
  return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

namespace {

Box Centred(glm::vec2 c, glm::vec2 size) {
  return {c - size * 0.5f, c + size * 0.5f};
}

}  // namespace

Box PlaceMarker(glm::vec2 at, glm::vec2 size, glm::vec2 screen, float margin,
                const std::vector<Box>& avoid) {
  const glm::vec2 lo = glm::vec2(margin) + size * 0.5f;
  // If the marker is larger than the room, hi would fall below lo; the max keeps the clamp valid.
  const glm::vec2 hi = glm::max(lo, screen - glm::vec2(margin) - size * 0.5f);
  const glm::vec2 want = glm::clamp(at, lo, hi);
  auto clear = [&](glm::vec2 c) {
    const Box b = Centred(c, size);
    return std::none_of(avoid.begin(), avoid.end(),
                        [&](const Box& a) { return BoxesOverlap(a, b); });
  };
  if (clear(want)) return Centred(want, size);
  // Beside each box in the way: just above, below, left or right of it.
  std::vector<glm::vec2> spots;
  const glm::vec2 half = size * 0.5f + glm::vec2(1.0f);
  for (const Box& a : avoid) {
    spots.push_back({want.x, a.min.y - half.y});
    spots.push_back({want.x, a.max.y + half.y});
    spots.push_back({a.min.x - half.x, want.y});
    spots.push_back({a.max.x + half.x, want.y});
  }
  glm::vec2 best = want;
  float bestDistance = std::numeric_limits<float>::max();
  for (glm::vec2 s : spots) {
    // A spot past the margin is dropped, not pulled in. If none is left, the marker stays at want
    // and overlaps something.
    if (glm::clamp(s, lo, hi) != s || !clear(s)) continue;
    const float d = glm::distance(s, want);
    if (d < bestDistance) {
      bestDistance = d;
      best = s;
    }
  }
  return Centred(best, size);
}

}  // namespace window
