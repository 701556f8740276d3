// Finds every overlapping pair among a set of world-space trigger shapes. Geometry only: callers
// map proxies to whatever owns them and keep their own enter/stay/leave state.
//
// Broadphase: a hierarchical hash grid. Cells at level L are 2^L units wide, and each proxy lives
// at the finest level whose cells are at least as wide as its padded bounds, so it occupies at
// most 2x2x2 cells whatever its size: a huge ground zone costs no more to store than a coin.
// Pairs within a level share a cell; a proxy meets larger ones by looking up the few cells it
// covers in each coarser level in use. Only bounds beyond any level (wider than 2^62 units, or
// not finite) fall back to being tested against every proxy.
//
// Cost: Update is O(1), and touches the grid only when a proxy leaves its padding. FindOverlaps
// is O(N * levels in use + candidate pairs) plus sorting the result, so it grows linearly with N
// for proxies spread at constant density, whatever the mix of sizes.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/physics/Shapes.h"

namespace eng::phys {

using ProxyId = std::uint32_t;

class PairFinder {
 public:
  ProxyId Add(const WorldShape& shape);  // reuses the lowest removed id first
  // Padded bounds absorb small moves, so a proxy that moved a little only rewrites its shape.
  void Update(ProxyId id, const WorldShape& shape);
  void Remove(ProxyId id);
  std::size_t size() const { return live_; }

  // Every pair of proxies whose shapes overlap (touching counts), as (lower id, higher id), sorted
  // ascending. Not const: it reuses internal scratch space and may compact the grid.
  void FindOverlaps(std::vector<std::pair<ProxyId, ProxyId>>& out);
  // Same result by testing all pairs; the baseline the benchmark prints beside the broadphase.
  void FindOverlapsAllPairs(std::vector<std::pair<ProxyId, ProxyId>>& out) const;

 private:
  static constexpr int kMinLevel = -16;
  static constexpr int kMaxLevel = 62;
  static constexpr int kLevels = kMaxLevel - kMinLevel + 1;

  struct CellCoord {
    std::int32_t x = 0, y = 0, z = 0;
    bool operator==(const CellCoord&) const = default;
  };
  struct CellKey {
    CellCoord at;
    std::int32_t level = 0;
    bool operator==(const CellKey&) const = default;
  };
  // Cells hold ids only; the padded bounds live once per proxy in a dense array (fat_) small
  // enough to stay in cache, so a proxy that moves within its cells rewrites one value instead
  // of looking up every cell it covers. `starts` has bit k set when the member's cell range
  // begins at this cell on axis k.
  struct Entry {
    ProxyId id = 0;
    std::uint32_t starts = 0;
  };
  // Most cells hold one or two members: those live inside the cell, so walking the cells reads
  // memory in order; a crowded cell spills to the heap.
  class Members {
   public:
    Members() = default;
    Members(const Members& o) { *this = o; }
    Members& operator=(const Members& o) {
      if (this != &o) {
        size_ = 0;
        spill_.clear();
        for (const Entry& e : o) push_back(e);
      }
      return *this;
    }
    Members(Members&&) noexcept = default;
    Members& operator=(Members&&) noexcept = default;
    bool empty() const { return size_ == 0; }
    std::size_t size() const { return size_; }
    Entry* begin() { return size_ <= kInline ? inline_ : spill_.data(); }
    Entry* end() { return begin() + size_; }
    const Entry* begin() const { return size_ <= kInline ? inline_ : spill_.data(); }
    const Entry* end() const { return begin() + size_; }
    Entry& operator[](std::size_t i) { return begin()[i]; }
    const Entry& operator[](std::size_t i) const { return begin()[i]; }
    Entry& back() { return begin()[size_ - 1]; }
    void push_back(const Entry& e) {
      if (size_ < kInline) {
        inline_[size_++] = e;
        return;
      }
      if (size_ == kInline) spill_.assign(inline_, inline_ + kInline);
      spill_.push_back(e);
      ++size_;
    }
    void pop_back() {
      --size_;
      if (size_ > kInline) {
        spill_.pop_back();
      } else if (size_ == kInline) {
        for (std::size_t i = 0; i < kInline; ++i) inline_[i] = spill_[i];
        spill_.clear();
      }
    }

   private:
    static constexpr std::size_t kInline = 4;
    Entry inline_[kInline];
    std::uint32_t size_ = 0;
    std::vector<Entry> spill_;
  };
  struct Cell {
    CellKey key;
    Members members;
  };
  struct Proxy {
    PreparedShape shape;
    Aabb fat;          // what the grid stores; contains tight_[id]
    CellCoord lo, hi;  // inclusive cell range of fat at level
    std::int32_t level = 0;
    bool live = false;
    bool oversize = false;  // too large or non-finite for any level: tested against everyone
  };

  static constexpr std::uint32_t kNoCell = 0xffffffffu;

  static void Place(Proxy& p, const Aabb& tight);  // fat, level and cell range
  void Link(ProxyId id);
  void Unlink(ProxyId id);
  std::uint32_t FindCell(const CellKey& key) const;
  std::uint32_t FindCell(const CellKey& key, std::uint64_t hash) const;
  std::uint32_t FindOrCreateCell(const CellKey& key);
  void Rehash(std::size_t slotCount);
  void Compact();  // drops empty cells and restores spatial order
  void AddCandidate(ProxyId a, ProxyId b);

  std::vector<Proxy> proxies_;
  std::vector<Aabb> tight_;       // Bounds(shape) per id, dense: the narrowphase prefilter
  std::vector<Aabb> fat_;         // Proxy::fat per id, dense: what the pair loops test
  std::vector<ProxyId> freeIds_;  // min-heap
  std::size_t live_ = 0;

  struct Slot {  // the key is copied here so that probing never touches cells_
    CellKey key;
    std::uint32_t cell = kNoCell;
  };
  std::vector<Cell> cells_;
  std::vector<Slot> slots_;  // open addressing, linear probing; never shrinks between compactions
  std::size_t emptyCells_ = 0;
  std::size_t unorderedCells_ = 0;  // created since the last Compact
  std::array<std::uint32_t, kLevels> levelCount_{};
  std::vector<ProxyId> oversize_;

  std::vector<std::pair<ProxyId, ProxyId>> candidates_;
};

}  // namespace eng::phys
