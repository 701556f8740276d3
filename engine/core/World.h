// The world: the live scene tree, activation, lookups and the frame loop, with game time and the
// services behaviours reach through their component (store, input, physics, application, log,
// settings). Routines and timed calls live in the Scheduler, scene loading in the SceneSwitch.
// Everything runs on one thread.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/store/KeyValueStore.h"

namespace eng {

class KeyValueStore;
class Physics;
class Input;
class Application;
class Settings;
class Scheduler;
class SceneSwitch;

// An asynchronous scene load: built at once, activated at the end of a frame once allowed.
struct AsyncLoad {
  std::string scene;
  bool allowActivation = true;
  bool isDone = false;
  float progress = 0.0f;  // 0.9 while activation is held back, 1 when done
};

class World {
 public:
  World(Registry& registry, std::unique_ptr<KeyValueStore> store);
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  Registry& registry() { return registry_; }
  Log& log() { return log_; }
  const Log& log() const { return log_; }
  KeyValueStore& store() { return *store_; }
  Physics& physics() { return *physics_; }
  Input& input() { return *input_; }
  Application& app() { return *app_; }
  Settings& settings() { return *settings_; }
  // A per-world cache of a layer above the core (the model library), made from the world on
  // first use and dropped with it.
  template <class T>
  T& Cache() {
    std::shared_ptr<void>& slot = caches_[std::type_index(typeid(T))];
    if (!slot) slot = std::make_shared<T>(*this);
    return *static_cast<T*>(slot.get());
  }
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
  // A new object or component from the world's pool, not yet part of anything.
  ObjectPtr MakeObject(const std::string& name);
  template <class T, class... Args>
  ComponentPtr MakeComponent(Args&&... args) {
    void* memory = pool_.Allocate(sizeof(T));
    return ComponentPtr(new (memory) T(std::forward<Args>(args)...),
                        PoolDelete<Component>{&pool_, sizeof(T)});
  }
  Pool& pool() { return pool_; }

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

  // ---- frames ----
  void RunFrame(double realStep);
  // Set by the application's quit; the runner stops when it reads true.
  bool quitRequested() const;
  void RequestQuit() { quitRequested_ = true; }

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

  // ---- scenes (see SceneSwitch) ----
  // Scene files by name, in build order; the scene loader reads them.
  void SetBuildList(std::vector<std::pair<std::string, std::string>> nameAndFile);
  const std::vector<std::pair<std::string, std::string>>& buildList() const;
  int BuildIndexOf(const std::string& name) const;
  int BuildIndexOfFile(const std::string& path) const;
  // Takes effect at the end of the frame. Unknown names and indexes are logged and ignored.
  void LoadScene(const std::string& name);
  void LoadScene(int buildIndex);
  void LoadSceneFile(const std::string& path);  // a scene outside the build list
  std::shared_ptr<AsyncLoad> LoadSceneAsync(const std::string& name);
  // Loads at once, outside any frame (start-up and tests). Returns false (logged) on error.
  bool LoadSceneNow(const std::string& nameOrPath);
  // Loads wait for their scene's files until `ready` says they are there (SceneSwitch).
  void SetSceneFilesReady(std::function<bool(const std::string& file)> ready);
  const std::string& activeSceneName() const;
  int activeSceneIndex() const;
  const std::string& activeSceneFile() const;  // empty before the first scene

 private:
  friend class SceneObject;
  friend class Component;
  friend class SceneSwitch;

  // The per-frame lists, by the hook that puts a component in them.
  enum FrameList { kUpdates, kSteps, kAfterUpdates, kFrameLists };
  static constexpr std::uint8_t kListHook[kFrameLists] = {hooks::kUpdate, hooks::kStep,
                                                          hooks::kAfterUpdate};

  // Used by SceneObject and Component.
  void PropagateActive(SceneObject& object);
  void AttachRoot(ObjectPtr root);
  ObjectPtr DetachFromParent(SceneObject& object);
  void ComponentEnabledChanged(Component& c);
  void ComponentAdded(Component& c);

  // Used by the scene switch: the old scene goes, then the new one comes in, active as a whole
  // before its first wake.
  void ClearScene();
  void EnterScene(std::vector<ObjectPtr> roots);

  void RunStarts();
  void RunPhysics();
  void RunFrameList(FrameList list, void (Component::*hook)());
  void RunDestruction();

  void MarkActive(SceneObject& o, bool now, std::vector<SceneObject*>& changed);
  void RunActivationHooks(const std::vector<SceneObject*>& changed, bool now);
  void Wake(SceneObject& o);
  void Deactivated(SceneObject& o);
  void SetLive(Component& c, bool live);
  void ListAdd(FrameList list, Component& c);
  void ListRemove(FrameList list, Component& c);
  void ListRemoveAll(Component& c);
  void CompactLists();
  void DestroyNow(SceneObject& o);
  void DestroyComponentNow(Component& c);
  // The one subtree walk: depth-first, parents before children; `visit` returns whether to go on
  // into the object's children.
  static void Walk(SceneObject& root, const std::function<bool(SceneObject&)>& visit);
  void ForEachIn(const std::vector<ObjectPtr>& list, bool activeOnly,
                 const std::function<void(SceneObject&)>& fn) const;

  Registry& registry_;
  Pool pool_;  // first, so it outlives everything made from it
  Log log_;
  std::unique_ptr<KeyValueStore> store_;
  std::unique_ptr<Settings> settings_;
  std::unique_ptr<Physics> physics_;
  std::unique_ptr<Input> input_;
  std::unique_ptr<Application> app_;
  Time time_;
  std::unique_ptr<Scheduler> scheduler_;
  std::unique_ptr<SceneSwitch> scenes_;
  bool physicsBehindLogged_ = false;  // the dropped-steps line is written once
  bool quitRequested_ = false;
  std::uint64_t structureVersion_ = 0;

  std::unordered_map<std::type_index, std::shared_ptr<void>> caches_;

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
  ComponentPtr c = world_.MakeComponent<T>(std::forward<Args>(args)...);
  T& ref = static_cast<T&>(*c);
  AddComponent(std::move(c), world_.registry().Find(typeid(T)), HooksOf<T>());
  return ref;
}

template <class T>
T* World::FindObjectOfType() const {
  T* found = nullptr;
  ForEachActive([&](SceneObject& o) {
    if (!found) found = o.GetComponent<T>();
  });
  return found;
}

template <class T>
std::vector<T*> World::FindObjectsOfType() const {
  std::vector<T*> out;
  ForEachActive([&](SceneObject& o) {
    for (T* c : o.GetComponents<T>()) out.push_back(c);
  });
  return out;
}

}  // namespace eng
