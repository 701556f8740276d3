// Models: loading (the checked loader beside the bare glTF parse of the same bytes, by size and
// by the count of a level's models), and a level of 20 skinned, walking characters among 500
// props, drawn in the window offscreen (software GL when there is no GPU) and run headless.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "bench/Play.h"
#include "engine/media/Model.h"
#include "player/window/WindowPlayer.h"
#include "tests/support/TestModels.h"

namespace fs = std::filesystem;

namespace {

using bench::Percentile;
using testmodels::Bytes;

// A file that cannot be opened leaves the stream iterator already at its end, so the result is
// empty bytes and not an error; the loader or parser then has to refuse them.
Bytes ReadAll(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(f), {});
}

// The project's models, as a level loads them.
std::vector<Bytes> LevelModels() {
  std::vector<fs::path> files;
  for (const auto& e : fs::directory_iterator(FD_SOURCE_DIR "/assets"))
    if (e.path().extension() == ".glb") files.push_back(e.path());
  // Directory iteration has no set order, so sorting makes each run load the models in the same
  // sequence.
  std::sort(files.begin(), files.end());
  std::vector<Bytes> out;
  for (const fs::path& p : files) out.push_back(ReadAll(p));
  return out;
}

// Called after the timing loop, when the iteration count is final. The files' total is what one
// iteration handles, so 3 MB of models over 10 iterations counts as 30 MB processed, while the KiB
// counter stays the size of one pass.
void Sizes(benchmark::State& state, const std::vector<Bytes>& files) {
  std::size_t bytes = 0;
  for (const Bytes& b : files) bytes += b.size();
  state.SetBytesProcessed(static_cast<std::int64_t>(bytes) * state.iterations());
  state.counters["files"] = static_cast<double>(files.size());
  state.counters["KiB"] = static_cast<double>(bytes) / 1024.0;
}

// The files are read before the loop, so disk time stays out of the figure. One iteration loads
// the whole set; argument 1 asks the loader for geometry and 0 leaves it out, which splits the
// cost of the two.
void BM_LevelModelsLoad(benchmark::State& state) {
  const std::vector<Bytes> files = LevelModels();
  eng::ModelLoadOptions o;
  o.geometry = state.range(0) != 0;
  for (auto _ : state)
    for (const Bytes& b : files) {
      // A fresh model for each file, so no load reuses the storage of the one before, and building
      // and freeing it count in the time.
      eng::Model m;
      if (!eng::LoadModel(b.data(), b.size(), o, m).empty()) state.SkipWithError("refused");
      benchmark::DoNotOptimize(m.nodes.data());
    }
  Sizes(state, files);
}
BENCHMARK(BM_LevelModelsLoad)
    ->Arg(1)
    ->Arg(0)
    ->ArgNames({"geometry"})
    ->Unit(benchmark::kMillisecond);

// Same files, same order and same reporting as the checked load, so the two figures can be set
// side by side.
void BM_LevelModelsBareParse(benchmark::State& state) {
  const std::vector<Bytes> files = LevelModels();
  for (auto _ : state)
    for (const Bytes& b : files)
      if (!eng::ParseGlbOnly(b.data(), b.size())) state.SkipWithError("refused");
  Sizes(state, files);
}
BENCHMARK(BM_LevelModelsBareParse)->Unit(benchmark::kMillisecond);

// One generated grid model, packed before timing starts. Its argument must match the ones of the
// bare parse by size for the rows to pair up.
void BM_ModelLoadBySize(benchmark::State& state) {
  const std::vector<Bytes> files = {testmodels::GridDoc(static_cast<int>(state.range(0))).Pack()};
  eng::ModelLoadOptions o;
  for (auto _ : state) {
    eng::Model m;
    if (!eng::LoadModel(files[0].data(), files[0].size(), o, m).empty())
      state.SkipWithError("refused");
    benchmark::DoNotOptimize(m.meshes.data());
  }
  Sizes(state, files);
}
BENCHMARK(BM_ModelLoadBySize)->Arg(32)->Arg(100)->Arg(250)->Unit(benchmark::kMillisecond);

void BM_BareParseBySize(benchmark::State& state) {
  const std::vector<Bytes> files = {testmodels::GridDoc(static_cast<int>(state.range(0))).Pack()};
  for (auto _ : state)
    if (!eng::ParseGlbOnly(files[0].data(), files[0].size())) state.SkipWithError("refused");
  Sizes(state, files);
}
BENCHMARK(BM_BareParseBySize)->Arg(32)->Arg(100)->Arg(250)->Unit(benchmark::kMillisecond);

// ---- the crowded level ----

constexpr int kFrames = 600;

// A level: 20 characters walking on the spot in a ring (arms in the carrying pose), 500 still
// props of the project spread over 125 x 100 m around them, and a gameplay camera behind and
// above the ring looking across it, as the player's view is.
fs::path MakeLevel() {
  // The process id in the name keeps two benchmark processes from sharing, and deleting, one
  // directory.
  const fs::path root =
      fs::temp_directory_path() / ("familydays-model-bench-" + std::to_string(::getpid()));
  fs::create_directories(root / "scenes");
  fs::create_directories(root / "assets");
  for (const auto& e : fs::directory_iterator(FD_SOURCE_DIR "/assets"))
    if (e.path().extension() == ".glb")
      fs::copy_file(e.path(), root / "assets" / e.path().filename(),
                    fs::copy_options::overwrite_existing);
  // Written after the copy, so it replaces any box.glb that came from the project; the props below
  // name this file.
  testmodels::Write((root / "assets/box.glb").string(), testmodels::Door());
  std::ostringstream s;
  s << "objects:\n"
    << testmodels::WalkerAssets(
           "[{name: Base, states: [{name: Walk}]}, {name: Carry, index: 6, weight: 1, "
           "mask: [UpperArm.L, UpperArm.R], states: [{name: Carry}]}]")
    << R"(  - {name: Camera, position: [0, 4, -12], rotation: [12, 0, 0], components: [{type: Camera}]}
  - {name: Ground, scale: [14, 1, 12], components: [{type: MeshRenderer, shape: Plane, color: [0.4, 0.6, 0.35, 1]}]}
)";
  const char* people[] = {"dad",      "mum",         "child",       "grandma",    "teacher",
                          "customer", "pedestrian1", "pedestrian2", "pedestrian3"};
  // Even steps round a circle of 6 m: walker 5 is a quarter turn on, at about x 0, z 6. The nine
  // models repeat from walker 9, and the headings differ by 37 degrees, so walker 10 faces 370 %
  // 360 = 10.
  for (int i = 0; i < 20; ++i) {
    const float a = 6.2831853f * static_cast<float>(i) / 20.0f;
    s << "  - {name: Walker" << i << ", position: [" << 6 * std::cos(a) << ", 0, "
      << 6 * std::sin(a) << "], rotation: [0, " << (i * 37) % 360
      << ", 0], components: [{type: Animator, controller: Assets/Walker}, "
      << "{type: ModelRenderer, model: assets/" << people[i % 9] << ".glb}]}\n";
  }
  const char* props[] = {"box",   "bench",  "bush",  "car1", "streetlight",
                         "fence", "house1", "table", "cone", "picnictable"};
  // A grid of 25 columns by 20 rows: x runs from -12 to 12 and z from -10 to 9, so prop 0 stands
  // at (-60, -50) and prop 499 at (60, 45).
  for (int i = 0; i < 500; ++i) {
    const int x = i % 25 - 12, z = i / 25 - 10;  // 5 m apart
    s << "  - {name: Prop" << i << ", position: [" << 5 * x << ", 0, " << 5 * z
      << "], rotation: [0, " << (i * 53) % 360
      << ", 0], components: [{type: ModelRenderer, model: assets/" << props[i % 10] << ".glb}]}\n";
  }
  // The temporary stream closes at the end of the statement, so the scene is fully on disk before
  // anyone opens it. The objects list comes last in the file, which lets the benchmarks append
  // further objects to it.
  std::ofstream(root / "scenes/Crowd.yaml") << s.str();
  return root;
}

// With quality3 the script calls an object named Probe, which MakeLevel does not write; the caller
// must append it to the scene first.
runner::Options LevelOptions(const fs::path& root, bool quality3) {
  runner::Options o;
  o.scenesDir = (root / "scenes").string();
  o.sceneFile = (root / "scenes/Crowd.yaml").string();
  o.store = ":memory:";
  o.quiet = true;
  o.script = "crowd.play";
  // Quality 3: shadows from the skinned characters too.
  o.scriptText = std::string(quality3 ? "call Probe FixtureProbe Quality 3\n" : "") + "frames " +
                 std::to_string(kFrames) + "\n";
  return o;
}

void BM_CrowdWindowFrames(benchmark::State& state) {
  const fs::path root = MakeLevel();
  std::ofstream(root / "scenes/Crowd.yaml", std::ios::app)
      << "  - {name: Probe, components: [{type: FixtureProbe}]}\n";
  std::vector<double> times;
  std::vector<window::FrameParts> parts;
  for (auto _ : state)
    if (!bench::PlayInWindow(state, LevelOptions(root, state.range(0) == 3), /*offscreen=*/true,
                             times, &parts))
      break;
  // Removed before the early return below, so a failed run leaves no level behind.
  fs::remove_all(root);
  // Also guards Percentile, which cannot take an empty list, when no window opened.
  if (times.size() < 10) return;
  // Keeps the scripted frames and drops what came before them: of 605 times the first 5 go, and a
  // shorter run is kept whole.
  std::vector<double> last(
      times.end() - std::min<std::ptrdiff_t>(kFrames, static_cast<std::ptrdiff_t>(times.size())),
      times.end());
  state.counters["P50_ms"] = Percentile(last, 0.50);
  state.counters["P99_ms"] = Percentile(last, 0.99);
  state.counters["limit_ms"] = 16.7;
  // Where a frame goes: the player's thread submitting the world (the software renderer's vertex
  // stage and triangle set-up run there) and the wait for its rasteriser threads.
  const auto median = [&](double window::FrameParts::*part) {
    std::vector<double> v;
    // Counts back from the end, as for the times. The minimum keeps the unsigned subtraction from
    // wrapping when there are fewer parts than times.
    for (std::size_t i = parts.size() - std::min(parts.size(), last.size()); i < parts.size(); ++i)
      v.push_back(parts[i].*part);
    return v.empty() ? 0.0 : Percentile(v, 0.5);
  };
  state.counters["world_P50_ms"] = median(&window::FrameParts::world);
  state.counters["finish_P50_ms"] = median(&window::FrameParts::finish);
  // Of 600 sorted times the 99th percentile is index 593, so six slower frames alone do not fail
  // the run.
  if (Percentile(last, 0.99) > 16.7) {
    char why[160];
    std::snprintf(why, sizeof why,
                  "P99 %.1f ms, above 16.7 ms (P50 %.1f ms; world P50 %.1f ms, finish P50 %.1f ms)",
                  Percentile(last, 0.99), Percentile(last, 0.5), median(&window::FrameParts::world),
                  median(&window::FrameParts::finish));
    state.SkipWithError(why);
  }
}
// Only argument 3 adds a quality call to the script; 2 plays with the setting the game starts
// with. One iteration is enough, as the sample is the frames within it.
BENCHMARK(BM_CrowdWindowFrames)
    ->Arg(2)
    ->Arg(3)
    ->ArgNames({"quality"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// The same level headless, long enough to read a speed: game seconds per wall second.
void BM_CrowdHeadless(benchmark::State& state) {
  const fs::path root = MakeLevel();
  std::ofstream(root / "scenes/Crowd.yaml", std::ios::app)
      << "  - {name: Probe, components: [{type: FixtureProbe}]}\n";
  double speed = 0;
  for (auto _ : state) {
    runner::Options o = LevelOptions(root, false);
    o.headless = true;
    // Replaces the script LevelOptions wrote.
    o.scriptText = "frames 6001\n";  // 100 s of game time after the first frame
    std::chrono::steady_clock::time_point start;
    long long frames = 0;
    // The clock starts at the first frame's callback, which keeps scene loading and that frame out
    // of the speed.
    o.onFrame = [&](eng::World&) {
      if (frames++ == 0) start = std::chrono::steady_clock::now();
      return true;
    };
    if (!bench::Play(state, o)) break;
    // The first frame only starts the clock, so 6001 frames make 6000 / 60 = 100 s of game time;
    // played in 0.08 s that is a speed of 1250.
    speed = (static_cast<double>(frames - 1) / 60.0) /
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  fs::remove_all(root);
  state.counters["speed_x"] = speed;
  state.counters["limit_x"] = 1000;
  // A failed run leaves the speed at 0 and keeps the error it already reported.
  if (speed > 0 && speed < 1000) state.SkipWithError("slower than 1000 x real time");
}
BENCHMARK(BM_CrowdHeadless)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
