// Runtime benchmarks, each beside its baseline in the same run. Read the ratios, not the
// milliseconds: bench/README.md records one run's figures.
#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

#include "engine/core/EngineClasses.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"

namespace {

using eng::Component;
using eng::Registry;
using eng::World;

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

void BM_TimedCalls(benchmark::State& state) {
  Registry reg;
  reg.Class<Ticker>("Ticker").Op("Tick", &Ticker::Tick);
  World world(reg, nullptr);
  world.log().SetSink({});
  int n = static_cast<int>(state.range(0));
  double period = static_cast<double>(n) / (kDuePerFrame * 60.0);
  auto& host = world.CreateObject("host");
  for (int i = 0; i < n; ++i) {
    auto& t = host.AddComponent<Ticker>();
    t.InvokeRepeating("Tick", period * i / n, period);
  }
  for (auto _ : state) world.RunFrame(1.0 / 60);
  state.SetItemsProcessed(state.iterations() * kDuePerFrame);
  state.SetComplexityN(n);
}
BENCHMARK(BM_TimedCalls)->RangeMultiplier(10)->Range(1000, 100000)->Complexity(benchmark::oLogN);

void BM_Routines(benchmark::State& state) {
  Registry reg;
  reg.Class<Ticker>("Ticker");
  World world(reg, nullptr);
  world.log().SetSink({});
  int n = static_cast<int>(state.range(0));
  double period = static_cast<double>(n) / (kDuePerFrame * 60.0);
  auto& host = world.CreateObject("host");
  std::vector<Ticker*> tickers;
  for (int i = 0; i < n; ++i) tickers.push_back(&host.AddComponent<Ticker>());
  // Stagger the first waits by starting them over one period of frames.
  int frames = static_cast<int>(period * 60.0) + 1;
  for (int f = 0, next = 0; f < frames; ++f) {
    int until = static_cast<int>(static_cast<long long>(n) * (f + 1) / frames);
    for (; next < until; ++next)
      tickers[static_cast<std::size_t>(next)]->StartRoutine(
          tickers[static_cast<std::size_t>(next)]->Loop(period));
    world.RunFrame(1.0 / 60);
  }
  for (auto _ : state) world.RunFrame(1.0 / 60);
  state.SetItemsProcessed(state.iterations() * kDuePerFrame);
  state.SetComplexityN(n);
}
BENCHMARK(BM_Routines)->RangeMultiplier(10)->Range(1000, 100000)->Complexity(benchmark::oLogN);

}  // namespace
