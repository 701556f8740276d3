// Runtime benchmarks, each beside its baseline in the same run. Read the ratios, not the
// milliseconds: bench/README.md records one run's figures.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "bench/Ratio.h"
#include "engine/classes/EngineClasses.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/world/World.h"

namespace {

using eng::Component;
using eng::Registry;
using eng::World;

using bench::ReportRatio;
using bench::Stopwatch;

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
  world->Cache<eng::Physics>().Step();
  return world;
}

void BM_PhysicsStep(benchmark::State& state) {
  Registry reg;
  std::vector<Wanderer*> movers;
  auto world = MakeColliders(reg, static_cast<int>(state.range(0)), movers);
  for (auto _ : state) {
    for (Wanderer* w : movers) w->Move();
    world->Cache<eng::Physics>().Step();
  }
  state.counters["pairs"] = static_cast<double>(world->Cache<eng::Physics>().pairCount());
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
      smallWorld->Cache<eng::Physics>().Step();
    });
    largeTime.Run([&] {
      for (Wanderer* w : largeMovers) w->Move();
      largeWorld->Cache<eng::Physics>().Step();
    });
  }
  ReportRatio(state, "step_1k_us", smallTime.Median() * 1e6, "step_10k_us",
              largeTime.Median() * 1e6, kPhysicsScalingLimit);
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
  eng::Routine LoopAfter(double first, double period) {
    co_await eng::WaitSeconds{first};
    ++fired;
    for (;;) {
      co_await eng::WaitSeconds{period};
      ++fired;
    }
  }
};

// The period that makes about kDuePerFrame of n pending fall due each frame.
double BusyPeriod(int n) {
  return static_cast<double>(n) / (kDuePerFrame * 60.0);
}

// A world with n pending repeating timed calls of the period, staggered evenly over it.
std::unique_ptr<World> MakeTimedCalls(Registry& reg, int n, double period) {
  auto world = std::make_unique<World>(reg, nullptr);
  world->log().SetSink({});
  auto& host = world->CreateObject("host");
  for (int i = 0; i < n; ++i) {
    auto& t = host.AddComponent<Ticker>();
    t.InvokeRepeating("Tick", period * i / n, period);
  }
  return world;
}

// A world with n running routines, each waiting the period in turn, staggered the same way.
std::unique_ptr<World> MakeRoutines(Registry& reg, int n, double period) {
  auto world = std::make_unique<World>(reg, nullptr);
  world->log().SetSink({});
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

// Long waits: n entries of the period, whose first waits fall due kDuePerFrame a frame from
// `period` on, the world already run up to then. In the measured frames each firing schedules
// its next wait into an upper ring, and with a period just past a ring's reach, that wait moves
// down a ring a few seconds later, in the measured frames too.
void RunUpTo(World& world, double time) {
  while (world.time().time + 0.25 < time) world.RunFrame(0.25);
  while (world.time().time + 1.0 / 60 < time) world.RunFrame(1.0 / 60);
}
double FirstWait(double period, int i) {
  return period + static_cast<double>(i) / (kDuePerFrame * 60.0);
}
std::unique_ptr<World> MakeLongTimedCalls(Registry& reg, int n, double period) {
  auto world = std::make_unique<World>(reg, nullptr);
  world->log().SetSink({});
  auto& host = world->CreateObject("host");
  for (int i = 0; i < n; ++i)
    host.AddComponent<Ticker>().InvokeRepeating("Tick", FirstWait(period, i), period);
  RunUpTo(*world, period);
  return world;
}
std::unique_ptr<World> MakeLongRoutines(Registry& reg, int n, double period) {
  auto world = std::make_unique<World>(reg, nullptr);
  world->log().SetSink({});
  auto& host = world->CreateObject("host");
  std::vector<Ticker*> tickers;
  for (int i = 0; i < n; ++i) tickers.push_back(&host.AddComponent<Ticker>());
  for (int i = 0; i < n; ++i) {
    Ticker& t = *tickers[static_cast<std::size_t>(i)];
    t.StartRoutine(t.LoopAfter(FirstWait(period, i), period));
  }
  RunUpTo(*world, period);
  return world;
}

void BM_TimedCalls(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  auto world = MakeTimedCalls(TickerRegistry(), n, BusyPeriod(n));
  for (auto _ : state) world->RunFrame(1.0 / 60);
  state.SetItemsProcessed(state.iterations() * kDuePerFrame);
}
BENCHMARK(BM_TimedCalls)->RangeMultiplier(10)->Range(1000, 100000);

void BM_Routines(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  auto world = MakeRoutines(TickerRegistry(), n, BusyPeriod(n));
  for (auto _ : state) world->RunFrame(1.0 / 60);
  state.SetItemsProcessed(state.iterations() * kDuePerFrame);
}
BENCHMARK(BM_Routines)->RangeMultiplier(10)->Range(1000, 100000);

// The cost of one firing (and its rescheduling) with 100,000 pending against that with 1,000,
// both worlds run side by side, a frame of each in turn; fails above the goal.
constexpr double kSchedulerScalingLimit = 2.0;
constexpr int kSmall = 1000, kLarge = 100000;

using MakeWorld = std::unique_ptr<World> (*)(Registry&, int, double);

void SchedulerScaling(benchmark::State& state, MakeWorld makeSmall, MakeWorld makeLarge,
                      double period) {
  auto small = makeSmall(TickerRegistry(), kSmall, BusyPeriod(kSmall));
  auto large = makeLarge(TickerRegistry(), kLarge, period);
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
  ReportRatio(state, "per_call_1k_ns", smallTime.Median() * 1e9 / kDuePerFrame, "per_call_100k_ns",
              largeTime.Median() * 1e9 / kDuePerFrame, kSchedulerScalingLimit);
}
void BM_TimedCallScaling(benchmark::State& state) {
  SchedulerScaling(state, MakeTimedCalls, MakeTimedCalls, BusyPeriod(kLarge));
}
BENCHMARK(BM_TimedCallScaling);
void BM_RoutineScaling(benchmark::State& state) {
  SchedulerScaling(state, MakeRoutines, MakeRoutines, BusyPeriod(kLarge));
}
BENCHMARK(BM_RoutineScaling);

// The same with waits beyond the first ring (70 s), the second (4,100 s) and the third (four
// days and a bit), against the same baseline; the long-wait world runs out of due entries after
// 100,000 firings (1,000 frames), so the iterations stay below that.
void BM_LongTimedCallScaling(benchmark::State& state) {
  SchedulerScaling(state, MakeTimedCalls, MakeLongTimedCalls, static_cast<double>(state.range(0)));
}
void BM_LongRoutineScaling(benchmark::State& state) {
  SchedulerScaling(state, MakeRoutines, MakeLongRoutines, static_cast<double>(state.range(0)));
}
BENCHMARK(BM_LongTimedCallScaling)->Arg(70)->Arg(4100)->Arg(4 * 86400 + 600)->Iterations(900);
BENCHMARK(BM_LongRoutineScaling)->Arg(70)->Arg(4100)->Arg(4 * 86400 + 600)->Iterations(900);

}  // namespace
