// Where a world marker (the arrow and distance toward a target) sits on screen: at the target's
// projection, inside the screen's margin, and off every text and the player's own figure, which
// it would hide. A marker over one of them moves by the shortest way that clears them all.
#pragma once

#include <glm/glm.hpp>
#include <vector>

#include "player/window/UiPainter.h"

namespace window {

// The marker's box, `size` big, wanted centred at `at`; `avoid` lists what it must not cover.
Box PlaceMarker(glm::vec2 at, glm::vec2 size, glm::vec2 screen, float margin,
                const std::vector<Box>& avoid);

// Whether two boxes share more than their edges.
bool BoxesOverlap(const Box& a, const Box& b);

}  // namespace window
