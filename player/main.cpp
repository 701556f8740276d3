// familydays: the game's executable. This build has no window yet; every run is headless.
#include <iostream>

#include "player/runner/Runner.h"

int main(int argc, char** argv) {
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
