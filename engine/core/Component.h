// Component: the base of every behaviour attached to a scene object.
//
// Lifecycle (see docs/runtime.md for the full contract):
//   OnWake      once, when the object is first active in the hierarchy (even if disabled);
//   OnEnable    each time the component becomes enabled while its object is active in the
//   hierarchy; OnStart     once, before the first update, at the next "pending starts" phase, only
//   while enabled; OnUpdate / OnStep / OnAfterUpdate   per frame / per physics step / after
//   updates, only while
//               enabled on an object active in the hierarchy, and only after OnStart;
//   OnDisable   when it stops being enabled-and-active (disable, deactivation, destruction);
//   OnDestroy   once, when the component or its object is destroyed, if it was woken.
// Scene loads run every wake and enable of the new scene before any start.
// Override the hooks in the public section: the world detects overridden per-frame hooks at
// registration so behaviours without them cost nothing per frame.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Pool.h"
#include "engine/core/Routine.h"

namespace eng {

class World;
class SceneObject;
class Transform;
class Collider;
class Log;
struct ClassInfo;

namespace hooks {
inline constexpr std::uint8_t kUpdate = 1;
inline constexpr std::uint8_t kStep = 2;
inline constexpr std::uint8_t kAfterUpdate = 4;
inline constexpr std::uint8_t kContacts = 8;  // any trigger or collision handler
}  // namespace hooks

class Component {
 public:
  Component() = default;
  virtual ~Component();
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  SceneObject& object() const { return *object_; }
  bool attached() const { return object_ != nullptr; }
  World& world() const;
  Transform& transform() const;
  Log& log() const;
  const std::string& name() const;
  const ClassInfo* classInfo() const { return info_; }
  std::string typeName() const;
  // How the component's reports about its fields and its scene name it: "<Class> on '<path>'".
  std::string Where() const;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  // Enabled, on an object active in the hierarchy.
  bool isActiveAndEnabled() const { return live_; }
  std::uint8_t hooks() const { return hooks_; }

  Handle<Component> handle() const { return Handle<Component>(anchor_); }
  template <class T>
  Handle<T> HandleAs() const {
    return dynamic_cast<const T*>(this) ? Handle<T>(anchor_) : Handle<T>();
  }

  template <class T>
  T* GetComponent() const;

  // Routines: refused (with a log line) when the object is inactive. Named routines can be
  // stopped by name; deactivating or destroying the object stops all of them.
  bool StartRoutine(Routine routine, const std::string& name = {});
  // Starts the routine registered under this name for the component's class.
  bool StartRoutine(const std::string& name);
  void StopRoutine(const std::string& name);
  void StopAllRoutines();

  // Timed calls of registered operations, in game time. Deactivating or destroying the object
  // cancels them; disabling the component does not.
  void Invoke(const std::string& op, double delay);
  void InvokeRepeating(const std::string& op, double delay, double rate);
  void CancelInvoke(const std::string& op);
  void CancelInvoke();
  bool IsInvoking(const std::string& op) const;

  virtual void OnWake() {}
  virtual void OnEnable() {}
  virtual void OnStart() {}
  virtual void OnUpdate() {}
  virtual void OnStep() {}
  virtual void OnAfterUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnTriggerEnter(Collider&) {}
  virtual void OnTriggerStay(Collider&) {}
  virtual void OnTriggerLeave(Collider&) {}
  virtual void OnCollisionEnter(Collider&) {}

 private:
  friend class SceneTree;
  friend class SceneObject;
  friend struct SceneStaging;

  SceneObject* object_ = nullptr;
  const ClassInfo* info_ = nullptr;
  std::shared_ptr<Anchor> anchor_;
  std::uint8_t hooks_ = 0;
  bool enabled_ = true;
  bool woken_ = false;
  bool started_ = false;
  bool live_ = false;  // OnEnable ran and OnDisable has not
  bool startQueued_ = false;
  bool destroyQueued_ = false;
  int slots_[3] = {-1, -1, -1};  // positions in the world's update, step and after-update lists
};

// Components are owned through this pointer; the world's pool (or the heap) made them.
using ComponentPtr = std::unique_ptr<Component, PoolDelete<Component>>;

template <class T>
constexpr std::uint8_t HooksOf() {
  std::uint8_t m = 0;
  if constexpr (!std::is_same_v<decltype(&T::OnUpdate), void (Component::*)()>) m |= hooks::kUpdate;
  if constexpr (!std::is_same_v<decltype(&T::OnStep), void (Component::*)()>) m |= hooks::kStep;
  if constexpr (!std::is_same_v<decltype(&T::OnAfterUpdate), void (Component::*)()>)
    m |= hooks::kAfterUpdate;
  using Contact = void (Component::*)(Collider&);
  if constexpr (!std::is_same_v<decltype(&T::OnTriggerEnter), Contact> ||
                !std::is_same_v<decltype(&T::OnTriggerStay), Contact> ||
                !std::is_same_v<decltype(&T::OnTriggerLeave), Contact> ||
                !std::is_same_v<decltype(&T::OnCollisionEnter), Contact>)
    m |= hooks::kContacts;
  return m;
}

}  // namespace eng
