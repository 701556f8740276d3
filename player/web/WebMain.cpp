// The game's page: the browser's storage is loaded first, then the windowed player runs one
// frame per animation frame of the browser (the page owns the loop) until the run ends.
#include <emscripten.h>

#include <iostream>
#include <memory>
#include <string>

#include "engine/world/World.h"
#include "player/runner/Runner.h"
#include "player/web/WebPlatform.h"
#include "player/window/WindowPlayer.h"

namespace {

void Frame(void* arg) {
  auto* run = static_cast<window::WindowedRun*>(arg);
  if (run->Advance()) return;
  emscripten_cancel_main_loop();
  run->Finish();
  delete run;
}

void Loaded(void*, bool ok) {
  if (!ok)
    std::cerr
        << "familydays: the browser's storage did not load; this visit's progress is not kept\n";
  runner::Options options;
  options.scenesDir = "/scenes";
  options.store = std::string(web::kStoreFolder) + "/prefs.db";
  options.onWorld = [](eng::World& world) { world.SetSceneFilesReady(web::SceneFilesReady); };
  auto run =
      std::make_unique<window::WindowedRun>(options, window::WindowOptions{}, std::cout, std::cerr);
  if (!run->Start()) {
    run->Finish();
    return;
  }
  // 0 frames per second: the browser's animation frames; a hidden tab pauses the game.
  emscripten_set_main_loop_arg(Frame, run.release(), 0, 0);
}

}  // namespace

int main() {
  web::MountStore(Loaded, nullptr);
  return 0;  // the runtime lives on (no exit at the end of main)
}
