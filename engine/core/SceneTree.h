// The live scene tree: objects and their components, activation, lookups, the per-frame lists,
// routines and timed calls, and destruction. The world (engine/world/) derives from it, adds the
// services and orders the frame; objects and components reach the tree, and through it the world,
// without the ground floor knowing what the world holds. Everything runs on one thread.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

namespace eng {

class Scheduler;
class World;

class SceneTree {
 public:
  SceneTree(const SceneTree&) = delete;
  SceneTree& operator=(const SceneTree&) = delete;

  // The world this tree is the base of (declared only: the ground floor hands it on).
  World& world() const { return world_; }
  Registry& registry() { return registry_; }
  Log& log() { return log_; }
  const Log& log() const { return log_; }
  // Advanced only by the frame; the time scale is set through SetTimeScale.
  const Time& time() const { return time_; }
  void SetTimeScale(double scale) { time_.timeScale = scale < 0 ? 0 : scale; }
  double timeScale() const { return time_.timeScale; }

  // ---- objects ----
  // A new, active root object of the active scene (woken at once).
  SceneObject& CreateObject(const std::string& name, SceneObject* parent = nullptr);
  // Destroys at the end of the frame, or once `delay` seconds of game time have passed.
  void Destroy(SceneObject& object, double delay = 0.0);
  void Destroy(Component& component);
  void MarkSurvivesSceneLoads(SceneObject& object);
  const std::vector<ObjectPtr>& roots() const { return roots_; }
  // A new object or component from the tree's pool, not yet part of anything.
  ObjectPtr MakeObject(const std::string& name);
  template <class T, class... Args>
  ComponentPtr MakeComponent(Args&&... args) {
    void* memory = pool_.Allocate(sizeof(T));
    return ComponentPtr(new (memory) T(std::forward<Args>(args)...),
                        PoolDelete<Component>{&pool_, sizeof(T)});
  }
  Pool& pool() { return pool_; }
  Pool& framePool() { return framePool_; }  // routines' frames

  // Lookups see only objects active in the hierarchy, in enumeration order (depth-first, parents
  // before children, siblings in order; the active scene's roots, then the survivors').
  SceneObject* Find(std::string_view nameOrPath) const;
  SceneObject* FindWithTag(std::string_view tag) const;
  std::vector<SceneObject*> FindAllWithTag(std::string_view tag) const;
  template <class T>
  T* FindObjectOfType() const;
  template <class T>
  std::vector<T*> FindObjectsOfType() const;
  // Every object active in the hierarchy, in enumeration order.
  void ForEachActive(const std::function<void(SceneObject&)>& fn) const;
  // Every object, active or not, in enumeration order.
  void ForEachObject(const std::function<void(SceneObject&)>& fn) const;
  // An "A/B/C" path from a root (a leading "/" is allowed), each step the first match by name
  // that leads on; inactive objects too unless `activeOnly`. Serves the world, the scene loader
  // (over its roots being built) and the runner.
  SceneObject* FindPath(std::string_view path, bool activeOnly = false) const;
  static SceneObject* FindIn(const std::vector<ObjectPtr>& list, std::string_view path,
                             bool activeOnly);

  // ---- routines and timed calls ----
  bool StartRoutine(Component& owner, Routine routine, const std::string& name);
  void StopRoutine(Component& owner, const std::string& name);
  void StopAllRoutines(Component& owner);
  void Invoke(Component& owner, const std::string& op, double delay, double rate);
  void CancelInvoke(Component& owner, const std::string& op);  // empty op: all of them
  bool IsInvoking(const Component& owner, const std::string& op) const;
  std::size_t pendingScheduled() const;
  // Rises whenever components are added or destroyed or objects change parents or die, so
  // derived lookups (a collider's rigid body) can be cached between such changes.
  std::uint64_t structureVersion() const { return structureVersion_; }

 protected:
  // `world` is the object being built on this base; only its address is kept here.
  SceneTree(Registry& registry, World& world);
  ~SceneTree();

  // The per-frame lists, by the hook that puts a component in them.
  enum FrameList { kUpdates, kSteps, kAfterUpdates, kFrameLists };
  static constexpr std::uint8_t kListHook[kFrameLists] = {hooks::kUpdate, hooks::kStep,
                                                          hooks::kAfterUpdate};

  // The frame's passes, in the order the world runs them.
  void RunStarts();
  void RunFrameList(FrameList list, void (Component::*hook)());
  void RunDestruction();
  void CompactLists();
  // The old scene goes, then the new one comes in, active as a whole before its first wake.
  void ClearScene();
  void EnterScene(std::vector<ObjectPtr> roots);
  // Drops everything without running game hooks.
  void Teardown();

  Registry& registry_;
  World& world_;
  Pool pool_;  // first of the owned parts, so it outlives everything made from it
  // Routine frames apart from the objects: many routines waiting at once are walked through as
  // they fall due, so their frames sit side by side, in huge pages where there are some.
  Pool framePool_{true};
  Log log_;
  Time time_;
  std::unique_ptr<Scheduler> scheduler_;

 private:
  friend class SceneObject;
  friend class Component;

  // Used by SceneObject and Component.
  void PropagateActive(SceneObject& object);
  void AttachRoot(ObjectPtr root);
  ObjectPtr DetachFromParent(SceneObject& object);
  void ComponentEnabledChanged(Component& c);
  void ComponentAdded(Component& c);

  void MarkActive(SceneObject& o, bool now, std::vector<SceneObject*>& changed);
  void RunActivationHooks(const std::vector<SceneObject*>& changed, bool now);
  void Wake(SceneObject& o);
  void Deactivated(SceneObject& o);
  void SetLive(Component& c, bool live);
  void ListAdd(FrameList list, Component& c);
  void ListRemove(FrameList list, Component& c);
  void ListRemoveAll(Component& c);
  void DestroyNow(SceneObject& o);
  void DestroyComponentNow(Component& c);
  // The one subtree walk: depth-first, parents before children; `visit` returns whether to go on
  // into the object's children.
  static void Walk(SceneObject& root, const std::function<bool(SceneObject&)>& visit);
  void ForEachIn(const std::vector<ObjectPtr>& list, bool activeOnly,
                 const std::function<void(SceneObject&)>& fn) const;

  std::uint64_t structureVersion_ = 0;

  std::vector<ObjectPtr> roots_;      // the active scene
  std::vector<ObjectPtr> survivors_;  // marked to survive scene loads

  std::vector<Component*> pendingStarts_;
  std::vector<Component*> lists_[kFrameLists];  // null holes compacted after each frame
  bool listHoles_ = false;

  std::vector<SceneObject*> destroyQueue_;
  std::vector<Component*> componentDestroyQueue_;
  struct DelayedDestroy {
    double time;
    std::uint64_t seq;
    ObjectHandle target;
  };
  std::vector<DelayedDestroy> delayedDestroys_;
  std::uint64_t nextDestroySeq_ = 1;
};

template <class T, class... Args>
T& SceneObject::AddComponent(Args&&... args) {
  ComponentPtr c = tree_.MakeComponent<T>(std::forward<Args>(args)...);
  T& ref = static_cast<T&>(*c);
  AddComponent(std::move(c), tree_.registry().Find(typeid(T)), HooksOf<T>());
  return ref;
}

template <class T>
T* SceneTree::FindObjectOfType() const {
  T* found = nullptr;
  ForEachActive([&](SceneObject& o) {
    if (!found) found = o.GetComponent<T>();
  });
  return found;
}

template <class T>
std::vector<T*> SceneTree::FindObjectsOfType() const {
  std::vector<T*> out;
  ForEachActive([&](SceneObject& o) {
    for (T* c : o.GetComponents<T>()) out.push_back(c);
  });
  return out;
}

}  // namespace eng
