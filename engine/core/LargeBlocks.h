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

void* AllocateLarge(std::size_t bytes);
void FreeLarge(void* p, std::size_t bytes) noexcept;  // the bytes it was allocated with

// For containers that may grow to megabytes.
template <class T>
struct LargeAllocator {
  using value_type = T;
  LargeAllocator() = default;
  template <class U>
  LargeAllocator(const LargeAllocator<U>&) noexcept {}
  T* allocate(std::size_t n) { return static_cast<T*>(AllocateLarge(n * sizeof(T))); }
  void deallocate(T* p, std::size_t n) noexcept { FreeLarge(p, n * sizeof(T)); }
  template <class U>
  bool operator==(const LargeAllocator<U>&) const noexcept {
    return true;
  }
};

}  // namespace eng
