#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace game {

// A display model that matches the chosen vehicle.
class DummyCharactor : public eng::Component {
 public:
  eng::ObjectHandle dummy_Cha;                 // carries the animation controller
  std::vector<eng::ObjectHandle> FatherModel;  // one per vehicle index
  std::vector<std::string> FatherAvator;       // one avatar per vehicle index

  void OnStart() override;
};

}  // namespace game
