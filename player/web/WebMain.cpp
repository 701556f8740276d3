// The game's page: the browser's storage is loaded first, then the windowed player runs as it
// does on a desktop until the page goes.
#include <iostream>
#include <string>

#include "player/runner/Runner.h"
#include "player/web/WebPlatform.h"
#include "player/window/WindowPlayer.h"

int main() {
  if (std::string e = web::MountStore(); !e.empty())
    std::cerr << "familydays: " << e << "; this visit's progress is not kept\n";
  runner::Options options;
  options.scenesDir = "/scenes";
  options.store = std::string(web::kStoreFolder) + "/prefs.db";
  window::WindowOptions window;
  return window::RunWindowed(options, window, std::cout, std::cerr);
}
