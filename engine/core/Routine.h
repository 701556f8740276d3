// Resumable routines as C++20 coroutines. A routine is a member coroutine returning Routine; it
// suspends on one of the wait objects below and the world resumes it in the frame phase that
// the wait names. The world owns the coroutine frame once the routine is started.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <type_traits>
#include <utility>

#include "engine/core/Compat.h"

namespace eng {

class Component;
class Pool;

// A routine's frame comes from its owner's world (its pool of frames: frames made one after
// another sit side by side, in large blocks), or from the heap for a routine that is not a
// component's member; a pointer after the frame says which.
Pool* FramePool(const Component& owner);
void* AllocateFrame(std::size_t size, Pool* pool);
void FreeFrame(void* frame, std::size_t size) noexcept;

struct WaitSeconds {  // game time: never fires at time scale 0
  double seconds;
};
struct WaitRealSeconds {  // unscaled time
  double seconds;
};
struct WaitFrame {};       // resumes in the next frame, whatever the time scale
struct WaitEndOfFrame {};  // resumes after drawing in this frame
struct WaitUntil {         // checked once per frame
  std::function<bool()> condition;
};

enum class WaitKind : std::uint8_t { None, Seconds, RealSeconds, Frame, EndOfFrame, Until };

class Routine {
 public:
  struct promise_type {
    // A routine's frame is kept small: many wait at once, and each resume reads its frame. So
    // the promise holds only what the wait needs (the seconds, or a pointer to the condition,
    // which stays in the awaiting expression), and a failure is not kept but thrown on to
    // whoever resumed the routine, which then stands at its end.
    WaitKind wait = WaitKind::None;
    union {
      double seconds = 0.0;                    // Seconds, RealSeconds
      const std::function<bool()>* condition;  // Until
    };

    struct UntilAwaiter : std::suspend_always {
      WaitUntil until;
      void await_suspend(std::coroutine_handle<promise_type> h) noexcept {
        h.promise().condition = &until.condition;
      }
    };

    template <class Self, class... Args>
    requires std::is_base_of_v<Component, Self>
    static void* operator new(std::size_t size, Self& self, Args&&...) {
      return AllocateFrame(size, FramePool(self));
    }
    static void* operator new(std::size_t size) { return AllocateFrame(size, nullptr); }
    static void operator delete(void* frame, std::size_t size) noexcept { FreeFrame(frame, size); }

    Routine get_return_object() {
      return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { throw; }

    std::suspend_always await_transform(WaitSeconds w) {
      wait = WaitKind::Seconds;
      seconds = w.seconds;
      return {};
    }
    std::suspend_always await_transform(WaitRealSeconds w) {
      wait = WaitKind::RealSeconds;
      seconds = w.seconds;
      return {};
    }
    std::suspend_always await_transform(WaitFrame) {
      wait = WaitKind::Frame;
      return {};
    }
    std::suspend_always await_transform(WaitEndOfFrame) {
      wait = WaitKind::EndOfFrame;
      return {};
    }
    UntilAwaiter await_transform(WaitUntil w) {
      wait = WaitKind::Until;
      condition = nullptr;
      return UntilAwaiter{{}, std::move(w)};
    }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      if (handle_) handle_.destroy();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() {
    if (handle_) handle_.destroy();
  }

  Handle Release() { return std::exchange(handle_, {}); }
  explicit operator bool() const { return static_cast<bool>(handle_); }

 private:
  Handle handle_;
};

}  // namespace eng
