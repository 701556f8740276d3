// How wide a camera sees on the screen it draws to. A camera's field of view is vertical, so an
// upright phone screen would show only a narrow slice across: there the view widens until it
// keeps a least angle across, so the player and what they walk to stay in view.
#pragma once

namespace window {

// The least angle across (degrees) an upright screen keeps.
constexpr float kLeastAcross = 45.0f;

// The vertical field of view (degrees) to draw with on a target of `aspect` (width / height): the
// camera's own, or wider where that would show less than `leastAcross` degrees across.
float FitFieldOfView(float vertical, float aspect, float leastAcross = kLeastAcross);

}  // namespace window
