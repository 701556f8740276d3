#include "engine/core/LargeBlocks.h"

#include <cstdint>

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <sys/mman.h>
#define FD_HUGE_PAGES 1
#endif

namespace eng {

namespace {
std::size_t Rounded(std::size_t bytes) {
  return (bytes + kHugePage - 1) / kHugePage * kHugePage;
}
}  // namespace

void* AllocateLarge(std::size_t bytes, std::size_t align) {
  if (bytes < kHugePage) return ::operator new (bytes, std::align_val_t{align});
  const std::size_t size = Rounded(bytes);
#if FD_HUGE_PAGES
  // Mapped afresh and aligned to a huge page, and advised before anything touches it: memory
  // the heap hands back has mostly been touched already, in small pages.
  void* mapped =
      mmap(nullptr, size + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapped == MAP_FAILED) throw std::bad_alloc();
  const auto start = reinterpret_cast<std::uintptr_t>(mapped);
  const std::uintptr_t aligned = (start + kHugePage - 1) / kHugePage * kHugePage;
  if (aligned > start) munmap(mapped, aligned - start);
  if (const std::uintptr_t tail = start + kHugePage - aligned; tail > 0)
    munmap(reinterpret_cast<void*>(aligned + size), tail);
  void* p = reinterpret_cast<void*>(aligned);
  madvise(p, size, MADV_HUGEPAGE);  // advice only: without huge pages nothing changes
  return p;
#else
  return ::operator new (size, std::align_val_t{align});
#endif
}

void FreeLarge(void* p, std::size_t bytes, std::size_t align) noexcept {
  if (bytes < kHugePage) {
    ::operator delete (p, std::align_val_t{align});
    return;
  }
#if FD_HUGE_PAGES
  munmap(p, Rounded(bytes));
#else
  ::operator delete (p, std::align_val_t{align});
#endif
}

}  // namespace eng
