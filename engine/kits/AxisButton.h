// An on-screen control of a touch overlay: holds an input axis at `value` while its button is
// pressed and puts it back to 0 on release, or when the control is hidden mid-press (a hidden
// control gets no release, and the axis would stay held).
#pragma once

#include <string>

#include "engine/core/Component.h"

namespace eng {

class AxisButton : public Component {
 public:
  std::string axis = "Vertical";
  float value = 1.0f;

  bool held() const { return held_; }
  void Hold();
  void Let();

  void OnWake() override;
  void OnDisable() override;

 private:
  bool held_ = false;
};

}  // namespace eng
