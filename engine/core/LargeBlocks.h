// Large blocks of memory that the system is asked to back with huge pages where it has them: a
// structure of megabytes that is walked through in order (the scheduler's entries, a pool's
// blocks of components and routine frames) then costs one address translation every 2 MiB rather
// than every 4 KiB, which with a hundred thousand routines is a good part of a resume's time.
// Smaller blocks come from the heap as usual.
#pragma once

#include <cstddef>
#include <new>

namespace eng {

inline constexpr std::size_t kHugePage = std::size_t(2) << 20;

// Aligned to `align` at least (a huge block to its page).
void* AllocateLarge(std::size_t bytes, std::size_t align = alignof(std::max_align_t));
// With the bytes and alignment it was allocated with.
void FreeLarge(void* p, std::size_t bytes, std::size_t align = alignof(std::max_align_t)) noexcept;

// For containers that may grow to megabytes.
template <class T>
struct LargeAllocator {
  using value_type = T;
  LargeAllocator() = default;
  template <class U>
  LargeAllocator(const LargeAllocator<U>&) noexcept {}
  T* allocate(std::size_t n) { return static_cast<T*>(AllocateLarge(n * sizeof(T), alignof(T))); }
  void deallocate(T* p, std::size_t n) noexcept { FreeLarge(p, n * sizeof(T), alignof(T)); }
  template <class U>
  bool operator==(const LargeAllocator<U>&) const noexcept {
    return true;
  }
};

}  // namespace eng
