#include "engine/physics/PairFinder.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <cmath>
#include <functional>
#include <tuple>

namespace eng::phys {

namespace {

// Padding as a fraction of a proxy's largest extent: a proxy that moves less than this per step
// stays inside its stored bounds and never touches the grid.
constexpr float kMarginFraction = 0.125f;
// Cell coordinates saturate here; saturation keeps them monotonic, so overlapping bounds still
// share a cell and only absurd coordinates pile up.
constexpr double kCoordLimit = double(1 << 30);
// A proxy covers at most 2x2x2 cells at its level; rounding can stretch that to 3 per axis.
constexpr std::int64_t kMaxCellsPerProxy = 27;
constexpr std::size_t kMinSlots = 64;
constexpr std::uint32_t kStartsEverywhere = 7;

float MaxExtent(const Aabb& b) {
  const glm::vec3 e = b.max - b.min;
  return std::max({e.x, e.y, e.z});
}

bool Contains(const Aabb& outer, const Aabb& inner) {
  return glm::all(glm::lessThanEqual(outer.min, inner.min)) &&
         glm::all(glm::lessThanEqual(inner.max, outer.max));
}

// 2^-level, exactly.
constexpr double InverseCellSize(int level) {
  return std::bit_cast<double>(std::uint64_t(1023 - level) << 52);
}

std::int32_t ToCell(float v, int level) {
  double x = std::floor(double(v) * InverseCellSize(level));
  if (!(x >= -kCoordLimit)) x = -kCoordLimit;  // also catches NaN
  if (!(x <= kCoordLimit)) x = kCoordLimit;
  return std::int32_t(x);
}

// The finest level whose cells are at least `extent` wide.
int LevelFor(float extent, int minLevel) {
  if (!(extent > std::ldexp(1.0f, minLevel))) return minLevel;
  int exp = 0;
  const float mantissa = std::frexp(extent, &exp);  // extent = mantissa * 2^exp, in [0.5, 1)
  return mantissa == 0.5f ? exp - 1 : exp;
}

std::uint32_t StartsAt(std::int32_t loX, std::int32_t loY, std::int32_t loZ, std::int32_t x,
                       std::int32_t y, std::int32_t z) {
  return std::uint32_t(loX == x) | std::uint32_t(loY == y) << 1 | std::uint32_t(loZ == z) << 2;
}

std::uint64_t Mix(std::uint64_t h) {
  h ^= h >> 30;
  h *= 0xbf58476d1ce4e5b9ull;
  h ^= h >> 27;
  h *= 0x94d049bb133111ebull;
  h ^= h >> 31;
  return h;
}

std::uint64_t HashKey(std::int32_t x, std::int32_t y, std::int32_t z, std::int32_t level) {
  std::uint64_t h = std::uint32_t(x);
  h = Mix(h ^ (std::uint64_t(std::uint32_t(y)) << 32));
  return Mix(h ^ std::uint32_t(z) ^ (std::uint64_t(std::uint32_t(level)) << 32));
}

}  // namespace

ProxyId PairFinder::Add(const WorldShape& shape) {
  ProxyId id;
  if (!freeIds_.empty()) {
    std::pop_heap(freeIds_.begin(), freeIds_.end(), std::greater<>());
    id = freeIds_.back();
    freeIds_.pop_back();
  } else {
    id = ProxyId(proxies_.size());
    proxies_.emplace_back();
    tight_.emplace_back();
    fat_.emplace_back();
  }
  Proxy& p = proxies_[id];
  p = Proxy{};
  p.shape = Prepare(shape);
  p.live = true;
  tight_[id] = Bounds(p.shape);
  Place(p, tight_[id]);
  fat_[id] = p.fat;
  Link(id);
  ++live_;
  return id;
}

void PairFinder::Update(ProxyId id, const WorldShape& shape) {
  assert(id < proxies_.size() && proxies_[id].live);
  if (id >= proxies_.size() || !proxies_[id].live) return;
  Proxy& p = proxies_[id];
  p.shape = Prepare(shape);
  const Aabb tight = tight_[id] = Bounds(p.shape);
  // Refit when the shape left its padding, or shrank so far that the padding is mostly air.
  if (!p.oversize && Contains(p.fat, tight) &&
      MaxExtent(p.fat) <= 2.0f * (1.0f + 2.0f * kMarginFraction) * MaxExtent(tight)) {
    return;
  }
  Proxy next = p;
  Place(next, tight);
  if (!p.oversize && !next.oversize && next.level == p.level && next.lo == p.lo &&
      next.hi == p.hi) {
    p.fat = fat_[id] = next.fat;
    return;
  }
  Unlink(id);
  p = next;
  fat_[id] = p.fat;
  Link(id);
}

void PairFinder::Remove(ProxyId id) {
  assert(id < proxies_.size() && proxies_[id].live);
  if (id >= proxies_.size() || !proxies_[id].live) return;
  Unlink(id);
  proxies_[id].live = false;
  --live_;
  freeIds_.push_back(id);
  std::push_heap(freeIds_.begin(), freeIds_.end(), std::greater<>());
}

void PairFinder::Place(Proxy& p, const Aabb& tight) {
  const float margin = kMarginFraction * MaxExtent(tight);
  p.fat = Aabb{tight.min - margin, tight.max + margin};
  const float extent = MaxExtent(p.fat);
  p.oversize = !(extent <= std::ldexp(1.0f, kMaxLevel));  // also non-finite bounds
  if (p.oversize) return;
  p.level = LevelFor(extent, kMinLevel);
  p.lo = {ToCell(p.fat.min.x, p.level), ToCell(p.fat.min.y, p.level), ToCell(p.fat.min.z, p.level)};
  p.hi = {ToCell(p.fat.max.x, p.level), ToCell(p.fat.max.y, p.level), ToCell(p.fat.max.z, p.level)};
  const std::int64_t cells = (std::int64_t(p.hi.x) - p.lo.x + 1) *
                             (std::int64_t(p.hi.y) - p.lo.y + 1) *
                             (std::int64_t(p.hi.z) - p.lo.z + 1);
  p.oversize = cells > kMaxCellsPerProxy;
}

void PairFinder::Link(ProxyId id) {
  const Proxy& p = proxies_[id];
  if (p.oversize) {
    oversize_.push_back(id);
    return;
  }
  ++levelCount_[p.level - kMinLevel];
  for (std::int32_t z = p.lo.z; z <= p.hi.z; ++z) {
    for (std::int32_t y = p.lo.y; y <= p.hi.y; ++y) {
      for (std::int32_t x = p.lo.x; x <= p.hi.x; ++x) {
        Cell& cell = cells_[FindOrCreateCell(CellKey{{x, y, z}, p.level})];
        if (cell.members.empty()) --emptyCells_;
        cell.members.push_back(Entry{id, StartsAt(p.lo.x, p.lo.y, p.lo.z, x, y, z)});
      }
    }
  }
}

void PairFinder::Unlink(ProxyId id) {
  const Proxy& p = proxies_[id];
  if (p.oversize) {
    oversize_.erase(std::find(oversize_.begin(), oversize_.end(), id));
    return;
  }
  --levelCount_[p.level - kMinLevel];
  for (std::int32_t z = p.lo.z; z <= p.hi.z; ++z) {
    for (std::int32_t y = p.lo.y; y <= p.hi.y; ++y) {
      for (std::int32_t x = p.lo.x; x <= p.hi.x; ++x) {
        const std::uint32_t index = FindCell(CellKey{{x, y, z}, p.level});
        assert(index != kNoCell);
        Members& members = cells_[index].members;
        auto it = std::find_if(members.begin(), members.end(),
                               [id](const Entry& e) { return e.id == id; });
        assert(it != members.end());
        *it = members.back();
        members.pop_back();
        if (members.empty()) ++emptyCells_;
      }
    }
  }
}

std::uint32_t PairFinder::FindCell(const CellKey& key) const {
  return FindCell(key, HashKey(key.at.x, key.at.y, key.at.z, key.level));
}

std::uint32_t PairFinder::FindCell(const CellKey& key, std::uint64_t hash) const {
  if (slots_.empty()) return kNoCell;
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t s = hash & mask;; s = (s + 1) & mask) {
    const Slot& slot = slots_[s];
    if (slot.cell == kNoCell || slot.key == key) return slot.cell;
  }
}

std::uint32_t PairFinder::FindOrCreateCell(const CellKey& key) {
  const std::uint64_t hash = HashKey(key.at.x, key.at.y, key.at.z, key.level);
  if (const std::uint32_t found = FindCell(key, hash); found != kNoCell) return found;
  // Cells are never unhashed one by one; once empties dominate, drop them all at once.
  if (emptyCells_ > kMinSlots && 2 * emptyCells_ > cells_.size()) Compact();
  if (2 * (cells_.size() + 1) > slots_.size()) {
    Rehash(std::max(kMinSlots, 2 * slots_.size()));
  }
  const auto index = std::uint32_t(cells_.size());
  cells_.push_back(Cell{key, {}});
  ++emptyCells_;
  ++unorderedCells_;
  const std::size_t mask = slots_.size() - 1;
  std::size_t s = hash & mask;
  while (slots_[s].cell != kNoCell) s = (s + 1) & mask;
  slots_[s] = Slot{key, index};
  return index;
}

void PairFinder::Rehash(std::size_t slotCount) {
  slots_.assign(slotCount, Slot{});
  const std::size_t mask = slotCount - 1;
  for (std::uint32_t i = 0; i < cells_.size(); ++i) {
    const CellKey& key = cells_[i].key;
    std::size_t s = HashKey(key.at.x, key.at.y, key.at.z, key.level) & mask;
    while (slots_[s].cell != kNoCell) s = (s + 1) & mask;
    slots_[s] = Slot{key, i};
  }
}

void PairFinder::Compact() {
  std::erase_if(cells_, [](const Cell& c) { return c.members.empty(); });
  emptyCells_ = 0;
  // Raster order makes the pair loop walk space coherently: the coarse cells that neighbouring
  // proxies look up stay in cache. Copying the member lists packs them in the same order.
  std::sort(cells_.begin(), cells_.end(), [](const Cell& a, const Cell& b) {
    const CellKey& x = a.key;
    const CellKey& y = b.key;
    return std::tie(x.level, x.at.z, x.at.y, x.at.x) < std::tie(y.level, y.at.z, y.at.y, y.at.x);
  });
  for (Cell& cell : cells_) cell.members = Members(cell.members);
  unorderedCells_ = 0;
  std::size_t slotCount = kMinSlots;
  while (slotCount < 2 * (cells_.size() + 1)) slotCount *= 2;
  Rehash(slotCount);
}

void PairFinder::AddCandidate(ProxyId a, ProxyId b) {
  candidates_.emplace_back(std::min(a, b), std::max(a, b));
}

void PairFinder::FindOverlaps(std::vector<std::pair<ProxyId, ProxyId>>& out) {
  if (unorderedCells_ > kMinSlots && 4 * unorderedCells_ > cells_.size()) Compact();
  candidates_.clear();

  std::array<std::int32_t, kLevels> levels{};
  std::size_t levelsUsed = 0;
  for (int i = 0; i < kLevels; ++i) {
    if (levelCount_[i] != 0) levels[levelsUsed++] = i + kMinLevel;
  }

  // A pair at one level may share up to eight cells, but the cell holding the low corner of the
  // overlap of their bounds is common to both and unique: the one where, on every axis, at least
  // one of them starts. Only that cell reports the pair. Across levels the finer proxy looks up
  // the coarser levels in use under the same rule, from its own first cell, so that neighbouring
  // proxies ask for the same coarse cells while they are in cache.
  for (const Cell& cell : cells_) {
    const Members& m = cell.members;
    for (std::size_t i = 0; i < m.size(); ++i) {
      const Entry& a = m[i];
      const Aabb& aFat = fat_[a.id];
      for (std::size_t j = i + 1; j < m.size(); ++j) {
        const Entry& b = m[j];
        if (((a.starts | b.starts) == kStartsEverywhere) & AabbOverlap(aFat, fat_[b.id])) {
          AddCandidate(a.id, b.id);
        }
      }
      if (a.starts != kStartsEverywhere) continue;
      for (std::size_t li = 0; li < levelsUsed; ++li) {
        const std::int32_t level = levels[li];
        if (level <= cell.key.level) continue;
        const CellCoord lo{ToCell(aFat.min.x, level), ToCell(aFat.min.y, level),
                           ToCell(aFat.min.z, level)};
        const CellCoord hi{ToCell(aFat.max.x, level), ToCell(aFat.max.y, level),
                           ToCell(aFat.max.z, level)};
        for (std::int32_t z = lo.z; z <= hi.z; ++z) {
          for (std::int32_t y = lo.y; y <= hi.y; ++y) {
            for (std::int32_t x = lo.x; x <= hi.x; ++x) {
              const std::uint32_t index = FindCell(CellKey{{x, y, z}, level});
              if (index == kNoCell) continue;
              const std::uint32_t starts = StartsAt(lo.x, lo.y, lo.z, x, y, z);
              for (const Entry& b : cells_[index].members) {
                if (((starts | b.starts) == kStartsEverywhere) & AabbOverlap(aFat, fat_[b.id])) {
                  AddCandidate(a.id, b.id);
                }
              }
            }
          }
        }
      }
    }
  }

  // Oversize proxies are few by construction; check them against everything.
  for (const ProxyId big : oversize_) {
    for (ProxyId id = 0; id < proxies_.size(); ++id) {
      if (!proxies_[id].live || id == big || (proxies_[id].oversize && id < big)) continue;
      if (AabbOverlap(tight_[big], tight_[id])) AddCandidate(big, id);
    }
  }

  out.clear();
  for (const auto& [a, b] : candidates_) {
    if (AabbOverlap(tight_[a], tight_[b]) && Overlaps(proxies_[a].shape, proxies_[b].shape)) {
      out.emplace_back(a, b);
    }
  }
  std::sort(out.begin(), out.end());
}

void PairFinder::FindOverlapsAllPairs(std::vector<std::pair<ProxyId, ProxyId>>& out) const {
  out.clear();
  for (ProxyId a = 0; a < proxies_.size(); ++a) {
    if (!proxies_[a].live) continue;
    for (ProxyId b = a + 1; b < proxies_.size(); ++b) {
      if (proxies_[b].live && AabbOverlap(tight_[a], tight_[b]) &&
          Overlaps(proxies_[a].shape, proxies_[b].shape)) {
        out.emplace_back(a, b);
      }
    }
  }
}

}  // namespace eng::phys
