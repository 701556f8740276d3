#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace game {

// Shows a live 3D backdrop together with its panel.
class LiveMenuhandler : public eng::Component {
 public:
  eng::ObjectHandle liveEnvironment;  // may be absent

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace game
