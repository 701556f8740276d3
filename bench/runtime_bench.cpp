// Runtime benchmarks, each beside its baseline in the same run. Read the ratios, not the
// milliseconds: bench/README.md records one run's figures.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/EngineClasses.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"

namespace {

using eng::Component;
using eng::Registry;
using eng::World;

// Sums the time of the runs it is handed.
class Stopwatch {
 public:
  template <class F>
  void Run(F&& f) {
    const auto start = std::chrono::steady_clock::now();
    f();
    total_ += std::chrono::steady_clock::now() - start;
    ++runs_;
  }
  double PerRun() const {
    return runs_ ? std::chrono::duration<double>(total_).count() / static_cast<double>(runs_) : 0;
  }

 private:
  std::chrono::steady_clock::duration total_{};
  long long runs_ = 0;
};

// Records both figures and their ratio beside the limit; above the limit the benchmark fails.
void ReportRatio(benchmark::State& state, const char* lowName, double low, const char* highName,
                 double high, double limit) {
  const double ratio = low > 0 ? high / low : 0;
  state.counters[lowName] = low;
  state.counters[highName] = high;
  state.counters["ratio"] = ratio;
  state.counters["limit"] = limit;
  if (ratio > limit) {
    const std::string why = "ratio " + std::to_string(ratio) + " is above " + std::to_string(limit);
    state.SkipWithError(why.c_str());
  }
}

// ---- per-frame dispatch -----------------------------------------------------------------------

struct Spinner : Component {
  int ticks = 0;
  void OnUpdate() override { ++ticks; }
};

std::unique_ptr<World> MakeSpinners(Registry& reg, int active, int inactive) {
  auto world = std::make_unique<World>(reg, nullptr);
  world->log().SetSink({});
  for (int i = 0; i < active; ++i) world->CreateObject("s").AddComponent<Spinner>();
  for (int i = 0; i < inactive; ++i) {
    auto& o = world->CreateObject("idle");
    o.SetActive(false);
    o.AddComponent<Spinner>();
  }
  world->RunFrame(1.0 / 60);  // starts
  return world;
}

void BM_FrameDispatch(benchmark::State& state) {
  Registry reg;
  auto world =
      MakeSpinners(reg, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  for (auto _ : state) world->RunFrame(1.0 / 60);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FrameDispatch)->Args({10000, 0})->Args({10000, 100000})->Unit(benchmark::kMicrosecond);

// The baseline: the same virtual calls on the same components, through a contiguous array of
// pointers, with nothing else of the frame. The difference is what the runtime adds.
void BM_PlainVirtualLoop(benchmark::State& state) {
  Registry reg;
  auto world = MakeSpinners(reg, static_cast<int>(state.range(0)), 0);
  std::vector<Component*> items;
  world->ForEachActive([&](eng::SceneObject& o) {
    for (auto& c : o.components()) items.push_back(c.get());
  });
  for (auto _ : state) {
    for (Component* c : items) c->OnUpdate();
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PlainVirtualLoop)->Arg(10000)->Unit(benchmark::kMicrosecond);

// ---- physics ----------------------------------------------------------------------------------

struct Wanderer : Component {
  std::uint32_t seed = 1;
  void Move() {
    seed = seed * 1664525u + 1013904223u;
    float dx = static_cast<float>((seed >> 8) % 200) / 1000.0f - 0.1f;
    float dz = static_cast<float>((seed >> 16) % 200) / 1000.0f - 0.1f;
    transform().SetPosition(transform().position() + glm::vec3(dx, 0, dz));
  }
};

std::unique_ptr<World> MakeColliders(Registry& reg, int n, std::vector<Wanderer*>& movers) {
  auto world = std::make_unique<World>(reg, nullptr);
  world->log().SetSink({});
  std::mt19937 rng(7);
  // Constant density: about 2 colliders per 10 x 10 m of ground.
  float side = std::sqrt(static_cast<float>(n) * 50.0f);
  std::uniform_real_distribution<float> at(0.0f, side);
  for (int i = 0; i < n; ++i) {
    auto& o = world->CreateObject("c");
    o.transform().SetPosition({at(rng), 0.0f, at(rng)});
    auto& s = o.AddComponent<eng::SphereCollider>();
    s.isTrigger = true;
    s.radius = 1.0f;
    o.AddComponent<eng::Rigidbody>().isKinematic = true;
    auto& w = o.AddComponent<Wanderer>();
    w.seed = static_cast<std::uint32_t>(i + 1);
    movers.push_back(&w);
  }
  world->physics().Step();
  return world;
}

void BM_PhysicsStep(benchmark::State& state) {
  Registry reg;
  std::vector<Wanderer*> movers;
  auto world = MakeColliders(reg, static_cast<int>(state.range(0)), movers);
  for (auto _ : state) {
    for (Wanderer* w : movers) w->Move();
    world->physics().Step();
  }
  state.counters["pairs"] = static_cast<double>(world->physics().pairCount());
}
BENCHMARK(BM_PhysicsStep)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Ten times the colliders against the step at 1,000, measured side by side: both worlds step in
// every iteration, so a disturbance from the machine's neighbours hits both. Fails (reports an
// error) when the ratio exceeds its goal.
constexpr double kPhysicsScalingLimit = 15.0;

void BM_PhysicsScaling(benchmark::State& state) {
  Registry small, large;
  std::vector<Wanderer*> smallMovers, largeMovers;
  auto smallWorld = MakeColliders(small, 1000, smallMovers);
  auto largeWorld = MakeColliders(large, 10000, largeMovers);
  Stopwatch smallTime, largeTime;
  for (auto _ : state) {
    smallTime.Run([&] {
      for (Wanderer* w : smallMovers) w->Move();
      smallWorld->physics().Step();
    });
    largeTime.Run([&] {
      for (Wanderer* w : largeMovers) w->Move();
      largeWorld->physics().Step();
    });
  }
  ReportRatio(state, "step_1k_us", smallTime.PerRun() * 1e6, "step_10k_us",
              largeTime.PerRun() * 1e6, kPhysicsScalingLimit);
}
BENCHMARK(BM_PhysicsScaling)->Unit(benchmark::kMillisecond);

// The same shapes tested all against all: what the broadphase saves.
void BM_PhysicsAllPairs(benchmark::State& state) {
  std::mt19937 rng(7);
  int n = static_cast<int>(state.range(0));
  float side = std::sqrt(static_cast<float>(n) * 50.0f);
  std::uniform_real_distribution<float> at(0.0f, side);
  eng::phys::PairFinder finder;
  for (int i = 0; i < n; ++i) {
    eng::phys::WorldShape s;
    s.kind = eng::phys::ShapeKind::Sphere;
    s.center = {at(rng), 0.0f, at(rng)};
    s.radius = 1.0f;
    finder.Add(s);
  }
  std::vector<std::pair<eng::phys::ProxyId, eng::phys::ProxyId>> out;
  for (auto _ : state) {
    out.clear();
    finder.FindOverlapsAllPairs(out);
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(BM_PhysicsAllPairs)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// ---- timed calls and routines -----------------------------------------------------------------

// n pending entries, staggered so that about 100 fall due each frame: a frame's cost divided by
// 100 is one firing plus one rescheduling with n pending.
constexpr int kDuePerFrame = 100;

struct Ticker : Component {
  int fired = 0;
  void Tick() { ++fired; }
  eng::Routine Loop(double period) {
    for (;;) {
      co_await eng::WaitSeconds{period};
      ++fired;
    }
  }
};

// A world with n pending repeating timed calls, about kDuePerFrame of them due each frame.
std::unique_ptr<World> MakeTimedCalls(Registry& reg, int n) {
  auto world = std::make_unique<World>(reg, nullptr);
  world->log().SetSink({});
  double period = static_cast<double>(n) / (kDuePerFrame * 60.0);
  auto& host = world->CreateObject("host");
  for (int i = 0; i < n; ++i) {
    auto& t = host.AddComponent<Ticker>();
    t.InvokeRepeating("Tick", period * i / n, period);
  }
  return world;
}

// A world with n running routines, each waiting in turn, staggered the same way.
std::unique_ptr<World> MakeRoutines(Registry& reg, int n) {
  auto world = std::make_unique<World>(reg, nullptr);
  world->log().SetSink({});
  double period = static_cast<double>(n) / (kDuePerFrame * 60.0);
  auto& host = world->CreateObject("host");
  std::vector<Ticker*> tickers;
  for (int i = 0; i < n; ++i) tickers.push_back(&host.AddComponent<Ticker>());
  // Stagger the first waits by starting them over one period of frames.
  int frames = static_cast<int>(period * 60.0) + 1;
  for (int f = 0, next = 0; f < frames; ++f) {
    int until = static_cast<int>(static_cast<long long>(n) * (f + 1) / frames);
    for (; next < until; ++next)
      tickers[static_cast<std::size_t>(next)]->StartRoutine(
          tickers[static_cast<std::size_t>(next)]->Loop(period));
    world->RunFrame(1.0 / 60);
  }
  return world;
}

Registry& TickerRegistry() {
  static Registry* reg = [] {
    auto* r = new Registry();
    r->Class<Ticker>("Ticker").Op("Tick", &Ticker::Tick);
    return r;
  }();
  return *reg;
}

void BM_TimedCalls(benchmark::State& state) {
  auto world = MakeTimedCalls(TickerRegistry(), static_cast<int>(state.range(0)));
  for (auto _ : state) world->RunFrame(1.0 / 60);
  state.SetItemsProcessed(state.iterations() * kDuePerFrame);
}
BENCHMARK(BM_TimedCalls)->RangeMultiplier(10)->Range(1000, 100000);

void BM_Routines(benchmark::State& state) {
  auto world = MakeRoutines(TickerRegistry(), static_cast<int>(state.range(0)));
  for (auto _ : state) world->RunFrame(1.0 / 60);
  state.SetItemsProcessed(state.iterations() * kDuePerFrame);
}
BENCHMARK(BM_Routines)->RangeMultiplier(10)->Range(1000, 100000);

// The cost of one firing (and its rescheduling) with 100,000 pending against that with 1,000,
// both worlds run side by side; fails above the goal.
constexpr double kSchedulerScalingLimit = 2.0;

template <std::unique_ptr<World> (*Make)(Registry&, int)>
void SchedulerScaling(benchmark::State& state) {
  auto small = Make(TickerRegistry(), 1000);
  auto large = Make(TickerRegistry(), 100000);
  // The first frames run the components' starts; measure the steady state after them.
  for (int f = 0; f < 60; ++f) {
    small->RunFrame(1.0 / 60);
    large->RunFrame(1.0 / 60);
  }
  Stopwatch smallTime, largeTime;
  for (auto _ : state) {
    smallTime.Run([&] { small->RunFrame(1.0 / 60); });
    largeTime.Run([&] { large->RunFrame(1.0 / 60); });
  }
  ReportRatio(state, "per_call_1k_ns", smallTime.PerRun() * 1e9 / kDuePerFrame, "per_call_100k_ns",
              largeTime.PerRun() * 1e9 / kDuePerFrame, kSchedulerScalingLimit);
}
void BM_TimedCallScaling(benchmark::State& state) {
  SchedulerScaling<MakeTimedCalls>(state);
}
BENCHMARK(BM_TimedCallScaling);
void BM_RoutineScaling(benchmark::State& state) {
  SchedulerScaling<MakeRoutines>(state);
}
BENCHMARK(BM_RoutineScaling);

}  // namespace
