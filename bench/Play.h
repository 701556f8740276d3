// What the window and headless benchmarks share: playing a runner's options with the benchmark
// skipped on failure, and the percentiles of the frame times collected.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstddef>
#include <sstream>
#include <vector>

#include "player/window/WindowPlayer.h"

namespace bench {

inline double Percentile(std::vector<double> v, double p) {
  std::sort(v.begin(), v.end());
  return v[static_cast<std::size_t>(p * static_cast<double>(v.size() - 1) + 0.5)];
}

// Plays the options in a 1280 x 720 window, collecting each frame's time; false (the benchmark
// skipped with the reason) when no window opened or the run failed.
inline bool PlayInWindow(benchmark::State& state, const runner::Options& o, bool offscreen,
                         std::vector<double>& times,
                         std::vector<window::FrameParts>* parts = nullptr) {
  times.clear();
  window::WindowOptions w;
  w.offscreen = offscreen;
  w.width = 1280;
  w.height = 720;
  w.frameTimes = &times;
  if (parts) parts->clear();
  w.frameParts = parts;
  window::DisplayAvailable(w);
  std::ostringstream out, err;
  bool opened = false;
  if (window::RunWindowed(o, w, out, err, &opened) != 0 || !opened) {
    state.SkipWithError(err.str().c_str());
    return false;
  }
  return true;
}

// Plays the options through the runner as they are set; false (the benchmark skipped with the
// runner's error) when the run failed.
inline bool Play(benchmark::State& state, const runner::Options& o) {
  std::ostringstream out, err;
  runner::Runner r(o, out, err);
  if (r.Run() != 0) {
    state.SkipWithError(err.str().c_str());
    return false;
  }
  return true;
}

}  // namespace bench
