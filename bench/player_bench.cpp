// Frame times of the windowed player: 600 frames of the gameplay scene, riding, at 1280 x 720
// (Mesa's software renderer when there is no GPU): offscreen and unpaced (the work of a frame),
// and paced in a real window (what a player sees). The baseline is the same 600 frames
// headless, so the figures show what drawing adds to the simulation.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "player/window/WindowPlayer.h"

namespace {

constexpr int kFrames = 600;

// The first level of the flow playtest up to the ride, then the measured frames.
runner::Options Options() {
  runner::Options o;
  o.scenesDir = FD_SOURCE_DIR "/scenes";
  o.store = ":memory:";
  o.quiet = true;
  o.script = "bench.play";
  o.scriptText = R"(
wait 4.1
click Canvas/RewardPanel/Close
click Canvas/MainPanel/PlayButton
frames 1
click Canvas/PlayerPanel/Select
frames 1
click Canvas/VehiclePanel/Select
click Canvas/LevelPanel/List/Level0
click Canvas/LevelPanel/Play
wait 10.2
frames 1
click Levels/Level0/Cutscene/Skip
click UI/ObjectivePanel/Start
walk Player to Levels/Level0/RidePos
click UI/Controls/WalkControls/Ride
axis Vertical 1
axis Horizontal 0.3
frames )" + std::to_string(kFrames) +
                 "\n";
  return o;
}

double Percentile(std::vector<double> v, double p) {
  std::sort(v.begin(), v.end());
  const auto i = static_cast<std::size_t>(p * static_cast<double>(v.size() - 1) + 0.5);
  return v[i];
}

// The figures of the last kFrames frames (the ride); returns them.
std::vector<double> Report(benchmark::State& state, const std::vector<double>& all) {
  std::vector<double> last(all.end() - std::min<std::ptrdiff_t>(kFrames, all.size()), all.end());
  state.counters["P50_ms"] = Percentile(last, 0.50);
  state.counters["P90_ms"] = Percentile(last, 0.90);
  state.counters["P99_ms"] = Percentile(last, 0.99);
  state.counters["max_ms"] = *std::max_element(last.begin(), last.end());
  return last;
}

// Plays the script in a window and collects the frame times; false (the benchmark skipped with
// the reason) when no window opened.
bool PlayInWindow(benchmark::State& state, bool offscreen, std::vector<double>& times) {
  times.clear();
  window::WindowOptions w;
  w.offscreen = offscreen;
  w.width = 1280;
  w.height = 720;
  w.frameTimes = &times;
  window::DisplayAvailable(w);
  std::ostringstream out, err;
  bool opened = false;
  if (window::RunWindowed(Options(), w, out, err, &opened) != 0 || !opened) {
    state.SkipWithError(err.str().c_str());
    return false;
  }
  return true;
}

// Offscreen and unpaced: each frame starts as soon as the last is done, so a frame's time is the
// work of simulating, drawing and presenting it.
void BM_WindowFrames(benchmark::State& state) {
  std::vector<double> times;
  for (auto _ : state)
    if (!PlayInWindow(state, /*offscreen=*/true, times)) return;
  Report(state, times);
}
BENCHMARK(BM_WindowFrames)->Unit(benchmark::kMillisecond)->Iterations(1);

// In a real window (an X display: Xvfb where the machine has none), paced at 60 frames a second
// as a player gets them: a frame's time is from one presented frame to the next. Fails when the
// 99th percentile reaches 16.7 ms (a slot is 16.67 ms) or any frame takes longer than 25 ms.
constexpr double kSlotMs = 16.7;
constexpr double kWorstMs = 25;

void BM_WindowFramesPaced(benchmark::State& state) {
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) {
    state.SkipWithError("no X display: run under xvfb-run (bench/README.md)");
    return;
  }
  std::vector<double> times;
  for (auto _ : state)
    if (!PlayInWindow(state, /*offscreen=*/false, times)) return;
  const std::vector<double> last = Report(state, times);
  const double p99 = Percentile(last, 0.99);
  const double worst = *std::max_element(last.begin(), last.end());
  state.counters["over_25ms"] = static_cast<double>(
      std::count_if(last.begin(), last.end(), [](double t) { return t > kWorstMs; }));
  if (p99 >= kSlotMs || worst > kWorstMs)
    state.SkipWithError(("P99 " + std::to_string(p99) + " ms, worst " + std::to_string(worst) +
                         " ms: the P99 at or over 16.7 ms or a frame over 25 ms")
                            .c_str());
}
BENCHMARK(BM_WindowFramesPaced)->Unit(benchmark::kMillisecond)->Iterations(1);

// The same frames without drawing, each timed alone.
void BM_HeadlessFrames(benchmark::State& state) {
  std::vector<double> times;
  for (auto _ : state) {
    times.clear();
    runner::Options o = Options();
    o.headless = true;
    auto last = std::chrono::steady_clock::now();
    o.onFrame = [&](eng::World&) {
      const auto now = std::chrono::steady_clock::now();
      times.push_back(std::chrono::duration<double, std::milli>(now - last).count());
      last = now;
      return true;
    };
    std::ostringstream out, err;
    runner::Runner r(o, out, err);
    if (r.Run() != 0) {
      state.SkipWithError(err.str().c_str());
      return;
    }
  }
  Report(state, times);
}
BENCHMARK(BM_HeadlessFrames)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
