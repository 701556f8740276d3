// The touch-input layer's look pad: while pointer 0 is held it turns the pointer's movement of
// each frame into the virtual axes "Mouse X" and "Mouse Y" (pixels times sensitivity, as large
// as the drag is fast), and puts them back to 0 when the finger lifts or the pad goes away.
#pragma once

#include <glm/glm.hpp>
#include <string>

#include "engine/core/Component.h"

namespace eng {

class TouchPad : public Component {
 public:
  std::string xAxis = "Mouse X";
  std::string yAxis = "Mouse Y";
  float sensitivity = 0.05f;  // axis units per pixel of drag

  void OnUpdate() override;
  void OnDisable() override;

 private:
  bool dragging_ = false;
  glm::vec2 last_{0.0f};
};

}  // namespace eng
