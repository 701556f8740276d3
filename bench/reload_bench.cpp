// Live reload for level designers: from a saved scene file to the first frame of the reloaded
// scene, for the largest scene (GamePlay), with --watch as the window runs it. The baseline is
// what a designer did before: start the player again on that scene, up to its first frame.
// Fails (reports an error) when a save takes longer than its goal to show.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include <unistd.h>

#include "engine/world/World.h"
#include "player/runner/Runner.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr double kSaveToFrameGoal = 0.5;  // seconds

// A copy of the game's scenes to edit, removed after.
struct Copy {
  Copy() {
    dir = fs::temp_directory_path() / ("familydays-reload-bench-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    fs::copy(FD_SOURCE_DIR "/scenes", dir / "scenes", fs::copy_options::recursive);
    std::ifstream in(dir / "scenes" / "GamePlay.yaml");
    std::ostringstream s;
    s << in.rdbuf();
    text = s.str();
  }
  ~Copy() { fs::remove_all(dir); }
  fs::path dir;
  std::string text;
};

runner::Options Options(const Copy& copy, bool watch) {
  runner::Options o;
  o.scenesDir = (copy.dir / "scenes").string();
  o.scene = "GamePlay";
  o.store = ":memory:";
  o.quiet = true;
  o.headless = true;
  o.runSeconds = 3600;
  o.watch = watch;
  return o;
}

void BM_SaveToReloadedFrame(benchmark::State& state) {
  Copy copy;
  std::ostringstream out, err;
  runner::Runner r(Options(copy, true), out, err);
  if (!r.Start()) {
    state.SkipWithError("GamePlay did not start");
    return;
  }
  for (int i = 0; i < 10; ++i) r.Advance();
  double worst = 0;
  int saves = 0;
  for (auto _ : state) {
    // A save that changes the file (a comment line), as an editor writes it.
    std::ofstream(copy.dir / "scenes" / "GamePlay.yaml", std::ios::trunc)
        << copy.text << "# saved " << ++saves << "\n";
    const auto saved = Clock::now();
    const std::size_t before = r.world()->log().lines().size();
    bool reloaded = false;
    // The window's loop: a frame, then the rest of its 1/60 s slot.
    while (!reloaded && Clock::now() - saved < std::chrono::seconds(5)) {
      const auto frame = Clock::now();
      r.Advance();
      const auto& lines = r.world()->log().lines();
      for (std::size_t k = before; k < lines.size(); ++k)
        reloaded = reloaded || lines[k].text.rfind("reloaded", 0) == 0;
      if (!reloaded) std::this_thread::sleep_until(frame + std::chrono::microseconds(16667));
    }
    r.Advance();  // the reloaded scene's first frame
    const double seconds = std::chrono::duration<double>(Clock::now() - saved).count();
    state.SetIterationTime(seconds);
    worst = std::max(worst, seconds);
    if (!reloaded) {
      state.SkipWithError("the save was never reloaded");
      return;
    }
  }
  state.counters["worst_s"] = worst;
  if (worst > kSaveToFrameGoal)
    state.SkipWithError(("a save took " + std::to_string(worst) + " s to show, over the " +
                         std::to_string(kSaveToFrameGoal) + " s goal")
                            .c_str());
}
BENCHMARK(BM_SaveToReloadedFrame)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

// The baseline: the player started again on the scene, to its first frame.
void BM_RelaunchToFirstFrame(benchmark::State& state) {
  Copy copy;
  for (auto _ : state) {
    const auto start = Clock::now();
    std::ostringstream out, err;
    runner::Runner r(Options(copy, false), out, err);
    if (!r.Start() || !r.Advance()) {
      state.SkipWithError("GamePlay did not start");
      return;
    }
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
  }
}
BENCHMARK(BM_RelaunchToFirstFrame)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

}  // namespace
