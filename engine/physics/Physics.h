// Overlap bookkeeping over the pair finder: which collider pairs touch, and the enter, stay,
// leave and collision-enter events that follow, raised at the end of each physics step in a
// fixed order (enters, then stays, then leaves; each by ascending pair). One per world, a cache of
// it made when the first collider is enabled; it steps through the world's fixed-step hook.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "engine/physics/PairFinder.h"

namespace eng {

class World;
class Collider;

class Physics {
 public:
  explicit Physics(World& world);

  void Add(Collider& c);
  // Drops the collider and its pairs without raising leave events.
  void Remove(Collider& c);
  void Step();
  std::size_t colliderCount() const { return count_; }
  std::size_t pairCount() const { return pairs_.size(); }

 private:
  using Pair = std::pair<phys::ProxyId, phys::ProxyId>;
  enum class Event { Enter, Stay, Leave };
  struct Due {
    Pair pair;
    Collider* a;
    Collider* b;
    bool trigger;
  };
  bool Registered(phys::ProxyId id, const Collider* c) const;
  void Dispatch(const Due& d, Event e);

  World& world_;
  phys::PairFinder finder_;
  std::vector<Collider*> byProxy_;  // by proxy id, which the finder keeps dense
  std::size_t count_ = 0;
  std::vector<Pair> pairs_;  // overlapping pairs that count, sorted
  std::vector<char> pairTrigger_;
  std::vector<Pair> scratch_;
  // Per-step buffers, kept to avoid allocating on every step.
  std::vector<Pair> now_;
  std::vector<char> nowTrigger_;
  std::vector<Due> enters_, stays_, leaves_;
};

}  // namespace eng
