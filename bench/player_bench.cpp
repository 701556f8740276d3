// Frame times of the windowed player: 600 frames of the gameplay scene, riding, at 1280 x 720
// (Mesa's software renderer when there is no GPU): offscreen and unpaced (the work of a frame),
// and paced in a real window (what a player sees). The baseline is the same 600 frames
// headless, so the figures show what drawing adds to the simulation.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "bench/Play.h"
#include "player/window/FrameClock.h"
#include "player/window/FramePacer.h"
#include "player/window/WindowPlayer.h"

namespace {

using bench::Percentile;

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
bool PlayInWindow(benchmark::State& state, bool offscreen, std::vector<double>& times,
                  std::vector<window::FrameParts>* parts = nullptr) {
  return bench::PlayInWindow(state, Options(), offscreen, times, parts);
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

// What made a frame miss its slot. Its work ended before the step was due and the wait
// returned late (the sleep woke late, or the thread lost the processor while it waited out the
// last of it awake), or its work ran past the moment: then the part of the work that took the
// most beyond its median.
struct Part {
  const char* name;
  double window::FrameParts::*field;
};
constexpr Part kWork[] = {
    {"begin", &window::FrameParts::begin}, {"steps", &window::FrameParts::steps},
    {"world", &window::FrameParts::world}, {"ui", &window::FrameParts::ui},
    {"swap", &window::FrameParts::swap},   {"finish", &window::FrameParts::finish},
    {"after", &window::FrameParts::after}};
constexpr double kOnTimeMs = kSlotMs - 1000.0 / 60.0;  // what the goal leaves a frame

std::string Cause(const window::FrameParts& p, const window::FrameParts& median) {
  if (p.wait > 0 && p.over > kOnTimeMs)
    return p.late >= p.over / 2 ? "sleep woke late" : "lost the processor awake";
  const Part* most = &kWork[0];
  for (const Part& part : kWork)
    if (p.*part.field - median.*part.field > p.*most->field - median.*most->field) most = &part;
  return most->name;
}

// Where the time of each measured frame that missed its slot went, beside the median frame's
// parts, on the error stream; returns the causes counted ("sleep woke late 3, swap 1").
std::string ShowMisses(const std::vector<double>& times,
                       const std::vector<window::FrameParts>& parts) {
  if (parts.size() != times.size() || times.empty()) return {};
  const std::size_t first = times.size() - std::min<std::size_t>(kFrames, times.size());
  auto row = [](const std::string& what, double total, const window::FrameParts& p) {
    std::fprintf(stderr, "%-8s %6.2f |", what.c_str(), total);
    for (const Part& part : kWork) std::fprintf(stderr, " %s %5.2f", part.name, p.*part.field);
    std::fprintf(stderr, " wait %5.2f (slept late %5.2f, over %5.2f)\n", p.wait, p.late, p.over);
  };
  window::FrameParts median;
  std::vector<double window::FrameParts::*> fields = {
      &window::FrameParts::wait, &window::FrameParts::late, &window::FrameParts::over};
  for (const Part& part : kWork) fields.push_back(part.field);
  for (auto f : fields) {
    std::vector<double> v;
    for (std::size_t i = first; i < parts.size(); ++i) v.push_back(parts[i].*f);
    median.*f = Percentile(v, 0.5);
  }
  std::vector<double> measured(times.begin() + static_cast<std::ptrdiff_t>(first), times.end());
  row("median", Percentile(measured, 0.5), median);
  std::vector<std::pair<std::string, int>> causes;
  for (std::size_t i = first; i < times.size(); ++i) {
    if (times[i] < kSlotMs) continue;
    const std::string cause = Cause(parts[i], median);
    row("#" + std::to_string(i - first), times[i], parts[i]);
    auto at = std::find_if(causes.begin(), causes.end(), [&](auto& c) { return c.first == cause; });
    if (at == causes.end())
      causes.emplace_back(cause, 1);
    else
      ++at->second;
  }
  std::sort(causes.begin(), causes.end(), [](auto& a, auto& b) { return a.second > b.second; });
  std::string out;
  for (const auto& [cause, n] : causes)
    out += (out.empty() ? "" : ", ") + cause + " " + std::to_string(n);
  return out;
}

void BM_WindowFramesPaced(benchmark::State& state) {
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) {
    state.SkipWithError("no X display: run under xvfb-run (bench/README.md)");
    return;
  }
  std::vector<double> times;
  std::vector<window::FrameParts> parts;
  for (auto _ : state)
    if (!PlayInWindow(state, /*offscreen=*/false, times, &parts)) return;
  const std::vector<double> last = Report(state, times);
  const std::string causes = ShowMisses(times, parts);
  state.SetLabel(causes.empty() ? "no frame missed its slot" : "missed: " + causes);
  const double p99 = Percentile(last, 0.99);
  const double worst = *std::max_element(last.begin(), last.end());
  state.counters["over_25ms"] = static_cast<double>(
      std::count_if(last.begin(), last.end(), [](double t) { return t > kWorstMs; }));
  if (p99 >= kSlotMs || worst > kWorstMs)
    state.SkipWithError(("P99 " + std::to_string(p99) + " ms, worst " + std::to_string(worst) +
                         " ms: the P99 at or over 16.7 ms or a frame over 25 ms; missed: " + causes)
                            .c_str());
}
BENCHMARK(BM_WindowFramesPaced)->Unit(benchmark::kMillisecond)->Iterations(1);

// The paced window's baseline, what the machine gives any thread that keeps to 60 slots a
// second: the same pacer and the same frame clock, with the thread asking for the same prompt
// wake-ups, waiting out 600 slots with nothing to draw. A window can do no better than this;
// where this misses the goal too, the machine's neighbours are what the window's figure shows.
void BM_PacedWaitsAlone(benchmark::State& state) {
  window::FramePacer::AskForPromptWakeUps();
  std::vector<double> times;
  for (auto _ : state) {
    times.clear();
    window::FramePacer pacer;
    window::FrameClock clock(1.0 / 60.0);
    clock.SetSelfPaced(true);
    using Clock = std::chrono::steady_clock;
    auto tick = Clock::now(), last = tick;
    for (int i = 0; i < kFrames; ++i) {
      const auto now = Clock::now();
      clock.Due(std::chrono::duration<double>(now - tick).count());
      tick = now;
      pacer.WaitUntil(tick + std::chrono::duration_cast<Clock::duration>(
                                 std::chrono::duration<double>(clock.UntilNext())));
      const auto done = Clock::now();
      times.push_back(std::chrono::duration<double, std::milli>(done - last).count());
      last = done;
    }
  }
  Report(state, times);
}
BENCHMARK(BM_PacedWaitsAlone)->Unit(benchmark::kMillisecond)->Iterations(1);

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
    if (!bench::Play(state, o)) return;
  }
  Report(state, times);
}
BENCHMARK(BM_HeadlessFrames)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
