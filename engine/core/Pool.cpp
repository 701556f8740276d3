#include "engine/core/Pool.h"

#include <new>

#include "engine/core/LargeBlocks.h"

namespace eng {

// Under the address sanitizer every object gets its own heap allocation, so a use after free
// is still caught rather than landing in a reused pool slot.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kUseHeap = true;
#else
constexpr bool kUseHeap = false;
#endif

Pool::~Pool() {
  for (const Block& b : blocks_) FreeLarge(b.memory, b.size);
}

void* Pool::Allocate(std::size_t size) {
  if (size == 0) size = 1;
  if (kUseHeap || size > kLargest) return ::operator new(size);
  SizeClass& c = classes_[(size - 1) / kGrain];
  if (!c.free.empty()) {
    void* p = c.free.back();
    c.free.pop_back();
    return p;
  }
  std::size_t rounded = ((size - 1) / kGrain + 1) * kGrain;
  if (c.cursor == nullptr || c.cursor + rounded > c.end) {
    const std::size_t size = !hugeBlocks_ || c.blocks++ < kSmallBlocks ? kBlock : kHugePage;
    blocks_.reserve(blocks_.size() + 1);
    c.cursor = static_cast<char*>(AllocateLarge(size));
    c.end = c.cursor + size;
    blocks_.push_back({c.cursor, size});
  }
  void* p = c.cursor;
  c.cursor += rounded;
  return p;
}

void Pool::Free(void* p, std::size_t size) {
  if (!p) return;
  if (size == 0) size = 1;
  if (kUseHeap || size > kLargest) {
    ::operator delete(p);
    return;
  }
  classes_[(size - 1) / kGrain].free.push_back(p);
}

}  // namespace eng
