// Handles: references between scene objects and components that read as empty once the target
// is destroyed. The target owns a shared anchor and clears it when it dies; handles keep the
// anchor alive, never the target, so a stale handle can never reach freed memory.
#pragma once

#include <memory>
#include <type_traits>

namespace eng {

class SceneObject;
class Component;

struct Anchor {
  SceneObject* object = nullptr;
  Component* component = nullptr;
};

template <class T>
class Handle {
 public:
  Handle() = default;
  Handle(std::nullptr_t) {}
  explicit Handle(std::shared_ptr<Anchor> anchor) : anchor_(std::move(anchor)) {}
  // Handles to a derived component convert to handles to its bases.
  template <class U, class = std::enable_if_t<std::is_base_of_v<T, U> && !std::is_same_v<T, U>>>
  Handle(const Handle<U>& other) : anchor_(other.anchor()) {}

  T* get() const {
    if (!anchor_) return nullptr;
    if constexpr (std::is_same_v<std::remove_cv_t<T>, SceneObject>) {
      return anchor_->object;
    } else {
      return static_cast<T*>(anchor_->component);
    }
  }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Handle& o) const { return get() == o.get(); }
  bool operator==(std::nullptr_t) const { return get() == nullptr; }
  void reset() { anchor_.reset(); }
  const std::shared_ptr<Anchor>& anchor() const { return anchor_; }

 private:
  std::shared_ptr<Anchor> anchor_;
};

using ObjectHandle = Handle<SceneObject>;

}  // namespace eng
