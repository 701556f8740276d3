/*
 * Allocates and frees coroutine frames, storing behind each one the pool it came from, or null for
 * the heap. Freeing reads that pointer back to pick the matching release.
 */
#include "engine/core/Routine.h"

#include <cstring>
#include <new>

#include "engine/core/Component.h"
#include "engine/core/Pool.h"
#include "engine/core/SceneObject.h"
#include "engine/core/SceneTree.h"

namespace eng {

namespace {
// The pool's pointer follows the frame, where only allocation and freeing look.
std::size_t TrailerAt(std::size_t size) {
  // Rounds up to pointer alignment: with 8-byte pointers, 20 becomes 24 and 24 stays 24.
  return (size + alignof(Pool*) - 1) / alignof(Pool*) * alignof(Pool*);
}
}  // namespace

Pool* FramePool(const Component& owner) {
  return owner.attached() ? &owner.object().tree().framePool() : nullptr;
}

void* AllocateFrame(std::size_t size, Pool* pool) {
  const std::size_t total = TrailerAt(size) + sizeof(Pool*);
  char* frame = static_cast<char*>(pool ? pool->Allocate(total) : ::operator new(total));
  std::memcpy(frame + TrailerAt(size), &pool, sizeof pool);
  return frame;
}

void FreeFrame(void* frame, std::size_t size) noexcept {
  char* bytes = static_cast<char*>(frame);
  Pool* pool = nullptr;
  // The size must equal the one allocated with, or the pointer is read from the wrong place.
  std::memcpy(&pool, bytes + TrailerAt(size), sizeof pool);
  if (pool) {
    pool->Free(frame, TrailerAt(size) + sizeof(Pool*));
  } else {
    ::operator delete(frame);
  }
}

}  // namespace eng
