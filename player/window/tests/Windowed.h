// A run in the window for the window's tests: the exit code, whether a window opened, and what
// the run printed.
#pragma once

#include <sstream>
#include <string>

#include "player/window/WindowPlayer.h"

namespace windowtest {

struct Outcome {
  int code = -1;
  bool opened = false;
  std::string out, err;
};

inline Outcome Windowed(const runner::Options& o, const window::WindowOptions& w) {
  std::ostringstream out, err;
  Outcome r;
  r.code = window::RunWindowed(o, w, out, err, &r.opened);
  r.out = out.str();
  r.err = err.str();
  return r;
}

}  // namespace windowtest
