/*
 * Waits half a second, enables the logo animator, then loads scene 1 after SceneTime, 4 seconds in
 * total by default.
 */
#include "game/frontend/SplashScreen.h"

#include "engine/media/Media.h"
#include "engine/world/World.h"

namespace game {

void SplashScreen::OnStart() {
  StartRoutine(ShowSplash(), "ShowSplash");
}

eng::Routine SplashScreen::ShowSplash() {
  co_await eng::WaitSeconds{0.5};
  if (eng::Animator* a = Splash.get()) a->SetEnabled(true);
  co_await eng::WaitSeconds{SceneTime};
  world().LoadScene(1);
}

}  // namespace game
