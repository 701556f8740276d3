// A spinner turned by a fixed angle every frame: faster at higher frame rates.
#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace game {

class Rotate : public eng::Component {
 public:
  float speed = 1.0f;
  glm::vec3 Direct{0.0f};  // degrees per frame about the local x, y, z axes

  void OnUpdate() override;
};

}  // namespace game
