#include "player/window/ViewFit.h"

#include <algorithm>
#include <cmath>
#include <glm/glm.hpp>

namespace window {

float FitFieldOfView(float vertical, float aspect, float leastAcross) {
  if (!(aspect > 0.0f)) return vertical;
  const float across = 2.0f * std::atan(std::tan(glm::radians(vertical) * 0.5f) * aspect);
  if (glm::degrees(across) >= leastAcross) return vertical;
  const float needed =
      glm::degrees(2.0f * std::atan(std::tan(glm::radians(leastAcross) * 0.5f) / aspect));
  return std::min(needed, 120.0f);  // a sliver of a window still draws something sensible
}

}  // namespace window
