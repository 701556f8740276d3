#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace eng {
class Image;
}

namespace game {

// Grows a fill bar from empty to its designed fill every time it is shown.
class SliderValue_Fil : public eng::Component {
 public:
  eng::Handle<eng::Image> img;  // the image of the same object, taken at wake
  float _maxvalue = 0.0f;       // the fill the image had in the scene
  float speed = 1.0f;           // fill units per second

  void OnWake() override;
  void OnStart() override;
  void OnUpdate() override;
  void OnDisable() override;
};

}  // namespace game
