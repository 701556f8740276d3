// Scene loading beside libyaml's bare event scan of the same file (the floor any loader on it
// pays), and the memory a load takes above the process's baseline. bench/README.md records
// the figures.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <unistd.h>
#include <yaml.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>

#include "bench/Ratio.h"
#include "engine/classes/EngineClasses.h"
#include "engine/world/World.h"

namespace {

std::string SceneText(int objects) {
  std::ostringstream s;
  s << "name: Big\nobjects:\n  - name: Root\n    children:\n";
  for (int i = 0; i < objects - 1; ++i) {
    s << "      - name: Obj" << i << "\n"
      << "        tag: Untagged\n"
      << "        position: [" << i << ", 0, " << (i % 17) << "]\n"
      << "        rotation: [0, " << (i % 360) << ", 0]\n"
      << "        components:\n"
      << "          - {type: BoxCollider, isTrigger: true, size: [1, 2, 1]}\n"
      << "          - {type: Label, text: \"Object " << i << "\", color: [1, 0.5, 0.25, 1]}\n";
  }
  return s.str();
}

// libyaml's bare event scan: every event parsed and freed, nothing kept. Returns the events, 0
// when libyaml refused the text.
std::size_t ScanText(const std::string& text) {
  yaml_parser_t parser;
  yaml_parser_initialize(&parser);
  yaml_parser_set_input_string(&parser, reinterpret_cast<const unsigned char*>(text.data()),
                               text.size());
  std::size_t events = 0;
  for (bool done = false; !done;) {
    yaml_event_t ev;
    if (!yaml_parser_parse(&parser, &ev)) {
      events = 0;
      break;
    }
    done = ev.type == YAML_STREAM_END_EVENT;
    ++events;
    yaml_event_delete(&ev);
  }
  yaml_parser_delete(&parser);
  return events;
}

// The scan of a file, read in one piece first as the loader reads it.
std::size_t ScanFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return ScanText(
      std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()));
}

void BM_LibyamlEventScan(benchmark::State& state) {
  std::string text = SceneText(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    const std::size_t events = ScanText(text);
    if (events == 0) {
      state.SkipWithError("libyaml refused the text");
      break;
    }
    benchmark::DoNotOptimize(events);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_LibyamlEventScan)->Arg(2000)->Unit(benchmark::kMillisecond);

// A scene file on disk, removed when done.
class SceneFile {
 public:
  SceneFile(int objects, const std::string& text)
      : path_(
            (std::filesystem::temp_directory_path() / ("scene-bench-" + std::to_string(::getpid()) +
                                                       "-" + std::to_string(objects) + ".yaml"))
                .string()) {
    std::ofstream(path_, std::ios::binary) << text;
  }
  ~SceneFile() {
    std::error_code ec;
    std::filesystem::remove(path_, ec);
  }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// A world that loads scenes from files the way the game does: the file read, parsed, checked
// and built, the old scene cleared, the new one entered and woken, then its first frame (starts,
// the first physics steps with every collider entering the broadphase, the first updates).
struct LoadingWorld {
  eng::Registry reg;
  std::unique_ptr<eng::World> world;
  LoadingWorld() {
    eng::RegisterEngineClasses(reg);
    world = std::make_unique<eng::World>(reg, nullptr);
    world->log().SetSink({});
  }
  bool LoadAndRun(const std::string& path) {
    if (!world->LoadSceneNow(path)) return false;
    world->RunFrame(1.0 / 60);
    return true;
  }
};

// The whole load beside the bare event scan, both from the file, one of each in turn; fails above
// the goal.
constexpr double kSceneLoadLimit = 2.5;

void BM_SceneLoad(benchmark::State& state) {
  const int objects = static_cast<int>(state.range(0));
  const std::string text = SceneText(objects);
  SceneFile file(objects, text);
  LoadingWorld w;
  bench::Stopwatch loadTime, scanTime;
  for (auto _ : state) {
    loadTime.Run([&] {
      if (!w.LoadAndRun(file.path())) state.SkipWithError("the scene did not load");
    });
    scanTime.Run([&] {
      if (ScanFile(file.path()) == 0) state.SkipWithError("libyaml refused the text");
    });
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
  state.counters["us_per_object"] = loadTime.Median() * 1e6 / objects;
  bench::ReportRatio(state, "scan_ms", scanTime.Median() * 1e3, "load_ms", loadTime.Median() * 1e3,
                     kSceneLoadLimit);
}
BENCHMARK(BM_SceneLoad)->Arg(2000)->Unit(benchmark::kMillisecond);

long StatusKiB(const char* field) {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind(field, 0) == 0) return std::stol(line.substr(std::string(field).size()));
  return -1;
}

// Peak resident memory of one load from the file (read, parse, check, build, wake, the first
// frame, and the scene it leaves) above what the process held just before, as a multiple of the
// file's size; fails at or above the goal.
constexpr double kSceneMemoryLimit = 10;

void BM_SceneLoadPeakMemory(benchmark::State& state) {
  const int objects = static_cast<int>(state.range(0));
  const std::string text = SceneText(objects);
  SceneFile file(objects, text);
  double peak = 0;
  for (auto _ : state) {
    auto w = std::make_unique<LoadingWorld>();
    malloc_trim(0);  // freed memory of earlier benchmarks goes back, so the load must ask anew
    const long base = StatusKiB("VmRSS:");
    std::ofstream("/proc/self/clear_refs") << "5";  // restart the high-water mark
    if (!w->LoadAndRun(file.path())) state.SkipWithError("the scene did not load");
    const long high = StatusKiB("VmHWM:");
    if (base < 0 || high < 0) state.SkipWithError("no /proc/self/status");
    peak = std::max(peak, static_cast<double>(high - base) * 1024.0);
    w.reset();
  }
  const double ratio = peak / static_cast<double>(text.size());
  state.counters["file_MB"] = static_cast<double>(text.size()) / 1e6;
  state.counters["peak_MB"] = peak / 1e6;
  state.counters["x_file"] = ratio;
  state.counters["limit"] = kSceneMemoryLimit;
  if (ratio >= kSceneMemoryLimit)
    state.SkipWithError(("peak memory " + std::to_string(ratio) + " times the file").c_str());
}
BENCHMARK(BM_SceneLoadPeakMemory)->Arg(50000)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
