// familydays: the game's executable. With the window built, it opens the window when a display
// exists and runs headless otherwise or with --headless; without it every run is headless.
#include <iostream>

#include "player/runner/Runner.h"
#ifdef FD_WINDOW
#include "player/window/WindowPlayer.h"
#endif

int main(int argc, char** argv) {
#ifdef FD_WINDOW
  return window::Main(argc, argv);
#endif
  runner::Options options;
  if (std::string e = runner::ParseCommandLine(argc, argv, options); !e.empty()) {
    std::cerr << "familydays: " << e << " (see --help)\n";
    return runner::kExitUsage;
  }
  if (options.help) {
    std::cout << runner::Usage();
    return runner::kExitOk;
  }
  if (!options.headless) std::cerr << "familydays: the window is not available; running headless\n";
  runner::Runner r(options, std::cout, std::cerr);
  return r.Run();
}
