// Scene loading beside libyaml's bare event scan of the same text (the floor any loader on it
// pays), and the memory a load takes above the process's baseline. bench/README.md records one
// run's figures.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <yaml.h>

#include <fstream>
#include <sstream>
#include <string>

#include "engine/core/EngineClasses.h"
#include "engine/core/World.h"
#include "engine/scene/SceneLoader.h"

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

void BM_LibyamlEventScan(benchmark::State& state) {
  std::string text = SceneText(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    yaml_parser_t parser;
    yaml_parser_initialize(&parser);
    yaml_parser_set_input_string(&parser, reinterpret_cast<const unsigned char*>(text.data()),
                                 text.size());
    std::size_t events = 0;
    for (bool done = false; !done;) {
      yaml_event_t ev;
      if (!yaml_parser_parse(&parser, &ev)) {
        state.SkipWithError("libyaml refused the text");
        break;
      }
      done = ev.type == YAML_STREAM_END_EVENT;
      ++events;
      yaml_event_delete(&ev);
    }
    yaml_parser_delete(&parser);
    benchmark::DoNotOptimize(events);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_LibyamlEventScan)->Arg(2000)->Unit(benchmark::kMillisecond);

void BM_SceneLoad(benchmark::State& state) {
  eng::Registry reg;
  eng::RegisterEngineClasses(reg);
  eng::World world(reg, nullptr);
  world.log().SetSink({});
  std::string text = SceneText(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    eng::SceneBuild b = eng::BuildSceneFromText(world, text, "Big.yaml");
    if (!b.ok) state.SkipWithError(b.error.c_str());
    benchmark::DoNotOptimize(b.roots.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_SceneLoad)->Arg(2000)->Unit(benchmark::kMillisecond);

long StatusKiB(const char* field) {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind(field, 0) == 0) return std::stol(line.substr(std::string(field).size()));
  return -1;
}

// Peak resident memory of one load (parse, check, build, and the built objects) above what
// the process held just before, as a multiple of the file's size.
void BM_SceneLoadPeakMemory(benchmark::State& state) {
  eng::Registry reg;
  eng::RegisterEngineClasses(reg);
  eng::World world(reg, nullptr);
  world.log().SetSink({});
  std::string text = SceneText(static_cast<int>(state.range(0)));
  double peak = 0;
  for (auto _ : state) {
    malloc_trim(0);  // freed memory of earlier benchmarks goes back, so the load must ask anew
    const long base = StatusKiB("VmRSS:");
    std::ofstream("/proc/self/clear_refs") << "5";  // restart the high-water mark
    {
      eng::SceneBuild b = eng::BuildSceneFromText(world, text, "Big.yaml");
      if (!b.ok) state.SkipWithError(b.error.c_str());
      benchmark::DoNotOptimize(b.roots.data());
    }
    const long high = StatusKiB("VmHWM:");
    if (base < 0 || high < 0) state.SkipWithError("no /proc/self/status");
    peak = std::max(peak, static_cast<double>(high - base) * 1024.0);
  }
  state.counters["file_MB"] = static_cast<double>(text.size()) / 1e6;
  state.counters["peak_MB"] = peak / 1e6;
  state.counters["x_file"] = peak / static_cast<double>(text.size());
}
BENCHMARK(BM_SceneLoadPeakMemory)->Arg(20000)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
