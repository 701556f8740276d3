// familydays: the game's executable. It opens the window when a display exists (or is asked to
// render offscreen) and runs headless otherwise or with --headless.
#include <iostream>
#include <string>
#include <vector>

#include "player/runner/Runner.h"
#ifdef FD_WINDOW
#include "player/window/WindowPlayer.h"
#endif

int main(int argc, char** argv) {
  std::vector<std::string> args(argv, argv + argc);
#ifdef FD_WINDOW
  window::WindowOptions windowOptions;
  if (std::string e = window::TakeWindowOptions(args, windowOptions); !e.empty()) {
    std::cerr << "familydays: " << e << " (see --help)\n";
    return runner::kExitUsage;
  }
#endif
  std::vector<const char*> rest;
  for (const std::string& a : args) rest.push_back(a.c_str());
  runner::Options options;
  if (std::string e = runner::ParseCommandLine(static_cast<int>(rest.size()), rest.data(), options);
      !e.empty()) {
    std::cerr << "familydays: " << e << " (see --help)\n";
    return runner::kExitUsage;
  }
  if (options.help) {
    std::cout << runner::Usage();
#ifdef FD_WINDOW
    std::cout << window::WindowUsage();
#endif
    return runner::kExitOk;
  }
#ifdef FD_WINDOW
  if (!options.headless) {
    if (window::DisplayAvailable(windowOptions))
      return window::RunWindowed(options, windowOptions, std::cout, std::cerr);
    std::cerr << "familydays: no display; running headless\n";
  }
#else
  if (!options.headless) std::cerr << "familydays: this build has no window; running headless\n";
#endif
  runner::Runner r(options, std::cout, std::cerr);
  return r.Run();
}
