// The five story levels played headless by the story playtests, as fast as the runner goes: the
// figure is simulated seconds per real second. The baseline is the same count of frames of the
// main menu alone, what a frame of the runtime costs with no level in it.
#include <benchmark/benchmark.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/core/World.h"
#include "player/runner/Runner.h"

namespace {

std::string ReadFile(const std::string& path) {
  std::ifstream in(path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

runner::Options Options(const std::string& label, std::string text) {
  runner::Options o;
  o.scenesDir = FD_SOURCE_DIR "/scenes";
  o.store = ":memory:";
  o.quiet = true;
  o.headless = true;
  o.script = label;
  o.scriptText = std::move(text);
  return o;
}

// Plays one script; returns the simulated seconds, or a negative value when it failed.
double Play(const runner::Options& options, std::string& error) {
  std::ostringstream out, err;
  runner::Runner r(options, out, err);
  if (r.Run() != runner::kExitOk || r.world() == nullptr) {
    error = err.str();
    return -1;
  }
  return r.world()->time().unscaledTime;
}

void Measure(benchmark::State& state, const runner::Options& options) {
  double simulated = 0, real = 0;
  for (auto _ : state) {
    std::string error;
    const auto start = std::chrono::steady_clock::now();
    const double s = Play(options, error);
    real += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (s < 0) {
      state.SkipWithError(error.c_str());
      return;
    }
    simulated += s;
  }
  state.counters["sim_s"] = simulated / static_cast<double>(state.iterations());
  state.counters["sim_per_real"] = simulated / real;
}

// The whole campaign (levels 0 to 4 on one save) through the e2e script.
void BM_StoryPlaythrough(benchmark::State& state) {
  const std::string path = FD_SOURCE_DIR "/tests/e2e/story_campaign.play";
  Measure(state, Options(path, ReadFile(path)));
}
BENCHMARK(BM_StoryPlaythrough)->Unit(benchmark::kMillisecond)->MinTime(3.0);

// The same simulated time on the main menu: the runtime's floor for one frame.
void BM_MainMenuIdle(benchmark::State& state) {
  const std::string path = FD_SOURCE_DIR "/tests/e2e/story_campaign.play";
  std::string error;
  const double seconds = Play(Options(path, ReadFile(path)), error);
  if (seconds < 0) {
    state.SkipWithError(error.c_str());
    return;
  }
  Measure(state, Options("idle.play", "wait " + std::to_string(seconds) + "\n"));
}
BENCHMARK(BM_MainMenuIdle)->Unit(benchmark::kMillisecond)->MinTime(3.0);

// One load of the story scene and its first frame: the campaign loads it once per level.
void BM_GamePlayLoad(benchmark::State& state) {
  Measure(state, Options("load.play", "load GamePlay\nframes 1\n"));
}
BENCHMARK(BM_GamePlayLoad)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace
