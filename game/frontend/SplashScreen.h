#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"

namespace eng {
class Animator;
}

namespace game {

// Shows the logo animation, then loads the main menu (build index 1).
class SplashScreen : public eng::Component {
 public:
  eng::Handle<eng::Animator> Splash;  // disabled in the scene until the logo should play
  float SceneTime = 3.5f;

  void OnStart() override;
  eng::Routine ShowSplash();
};

}  // namespace game
