// The five story levels played headless by the story playtests, as fast as the runner goes: the
// figure is simulated seconds per real second. The baseline is the same count of frames of the
// main menu alone, what a frame of the runtime costs with no level in it.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "bench/Ratio.h"
#include "engine/store/KeyValueStore.h"
#include "engine/world/World.h"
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

constexpr double kCampaignGoal = 1000;  // simulated seconds per real second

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
  if (state.counters["sim_per_real"] < kCampaignGoal)
    state.SkipWithError("the campaign runs below 1000 simulated seconds a second");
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

// The campaign with the store a player has, a file (made afresh for each run, as on a first
// launch), beside the same campaign on a ":memory:" store, one run of each in turn. Fails when
// the file-store campaign runs below its goal. What the file adds to a run, spread over the
// commits it made (opening the file included), is each commit's hold on the game thread; what
// a commit costs against a raw SQLite transaction of the same rows is BM_StoreFrameWrites.
void BM_StoryPlaythroughFileStore(benchmark::State& state) {
  const std::string path = FD_SOURCE_DIR "/tests/e2e/story_campaign.play";
  const std::string dbPath = (std::filesystem::temp_directory_path() /
                              ("story-bench-" + std::to_string(::getpid()) + ".db"))
                                 .string();
  runner::Options memory = Options(path, ReadFile(path));
  runner::Options file = memory;
  file.store = dbPath;
  file.freshStore = true;
  long commits = 0;
  eng::KeyValueStore* hooked = nullptr;
  file.onFrame = [&](eng::World& w) {
    if (hooked != &w.store()) {  // the store lives for the run; its first commits come later
      hooked = &w.store();
      w.store().SetCommitListener(
          [&](const std::vector<eng::KeyValueStore::Entry>&) { ++commits; });
    }
    return true;
  };
  bench::Stopwatch memoryTime, fileTime;
  double simulated = 0;
  long runs = 0;
  for (auto _ : state) {
    std::string error;
    double s = 0;
    memoryTime.Run([&] { s = Play(memory, error); });
    fileTime.Run([&] {
      hooked = nullptr;
      if (s >= 0) s = Play(file, error);
    });
    if (s < 0) {
      state.SkipWithError(error.c_str());
      break;
    }
    simulated = s;
    ++runs;
  }
  std::error_code ec;
  for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(dbPath + suffix, ec);
  if (runs == 0) return;
  const double memorySeconds = memoryTime.Median(), fileSeconds = fileTime.Median();
  const double perRun = static_cast<double>(commits) / static_cast<double>(runs);
  const double holdMs = perRun > 0 ? (fileSeconds - memorySeconds) * 1e3 / perRun : 0;
  state.counters["sim_s"] = simulated;
  state.counters["memory_sim_per_real"] = simulated / memorySeconds;
  state.counters["file_sim_per_real"] = simulated / fileSeconds;
  state.counters["file_over_memory"] = fileSeconds / memorySeconds;
  state.counters["commits"] = perRun;
  state.counters["hold_ms_per_commit"] = holdMs;
  if (simulated / fileSeconds < kCampaignGoal)
    state.SkipWithError(("the campaign on a file store runs at " +
                         std::to_string(simulated / fileSeconds) +
                         " simulated seconds a second, below 1000")
                            .c_str());
}
BENCHMARK(BM_StoryPlaythroughFileStore)->Unit(benchmark::kMillisecond)->MinTime(3.0);

// One load of the story scene and its first frame: the campaign loads it once per level.
void BM_GamePlayLoad(benchmark::State& state) {
  Measure(state, Options("load.play", "load GamePlay\nframes 1\n"));
}
BENCHMARK(BM_GamePlayLoad)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace
