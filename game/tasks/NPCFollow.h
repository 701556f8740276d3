// Carried along with another object at a fixed world-space offset, taking its rotation.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace game {

class NPCFollow : public eng::Component {
 public:
  eng::ObjectHandle _player;           // the object followed
  bool IsFollowing = false;            // follow after every frame
  float x = 0.0f, y = 0.0f, z = 0.0f;  // offset in world axes, not turned with the followed

  void OnEnable() override;
  void OnAfterUpdate() override;

 private:
  void Place();
};

}  // namespace game
