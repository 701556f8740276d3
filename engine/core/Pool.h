// Pool: the world's allocator for scene objects and components. Objects of one size class sit
// side by side in large blocks, so the per-frame and per-step passes walk memory in order
// instead of chasing scattered heap allocations. One pool per world; it outlives everything
// allocated from it.
#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <vector>

namespace eng {

class Pool {
 public:
  // With huge blocks, a size class that holds many objects takes its further blocks a huge page
  // at a time (engine/core/LargeBlocks.h), so walking its objects in order seldom misses the
  // address translation cache; a partly filled huge block is resident whole, though.
  explicit Pool(bool hugeBlocks = false) : hugeBlocks_(hugeBlocks) {}
  ~Pool();
  Pool(const Pool&) = delete;
  Pool& operator=(const Pool&) = delete;

  void* Allocate(std::size_t size);
  void Free(void* p, std::size_t size);

 private:
  static constexpr std::size_t kGrain = 16;
  static constexpr std::size_t kLargest = 1024;  // larger objects use the heap
  static constexpr std::size_t kBlock = 64 * 1024;
  static constexpr int kSmallBlocks = 16;
  struct SizeClass {
    std::vector<void*> free;
    char* cursor = nullptr;
    char* end = nullptr;
    int blocks = 0;
  };
  struct Block {
    void* memory;
    std::size_t size;
  };
  std::array<SizeClass, kLargest / kGrain> classes_;
  std::vector<Block> blocks_;
  bool hugeBlocks_;
};

// Deleter for what the pool made; a null pool means the object came from the heap.
template <class T>
struct PoolDelete {
  Pool* pool = nullptr;
  std::size_t size = 0;
  void operator()(T* p) const {
    if (!pool) {
      delete p;
      return;
    }
    p->~T();
    pool->Free(p, size);
  }
};

}  // namespace eng
