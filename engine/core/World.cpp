/*
 * Runs a tree of scene objects through frames: it wakes and sleeps components, steps physics,
 * resumes routines, fires timed calls, destroys objects and swaps scenes. RunFrame sets the order
 * of these phases; destroy and load requests made during a frame are mostly queued and carried out
 * near its end, once the passes over components are over. Activation changes first set the flags
 * of a subtree and then run hooks through SetLive, which also keeps the per-frame lists in step.
 * Those lists take null holes instead of shrinking, so a hook can disable components in mid-pass,
 * and CompactLists closes the holes after the last pass. Routines and timed calls are entries
 * found by id, so an id left in a wait queue after its entry is gone finds nothing.
 */
#include "engine/core/World.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/app/Application.h"
#include "engine/app/Settings.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/scene/SceneLoader.h"
#include "engine/store/KeyValueStore.h"

namespace eng {

namespace {
// Ten steps of 0.1 sum to 0.9999999999999999, so without the allowance a call due at 1.0 would
// fire a frame late.
constexpr double kTimeEpsilon = 1e-9;  // game time is summed from many small steps
// 20 s of game time per frame at the default step; beyond that the frame would never end.
constexpr int kMaxPhysicsStepsPerFrame = 1000;

// Lists parents before children. An inactive object ends the descent, since nothing below it can
// be active; callers must therefore collect before they clear any flag.
void CollectActive(SceneObject& o, std::vector<SceneObject*>& out) {
  if (!o.activeInHierarchy()) return;
  out.push_back(&o);
  for (auto& c : o.children()) CollectActive(*c, out);
}
}  // namespace

World::World(Registry& registry, std::unique_ptr<KeyValueStore> store)
    : registry_(registry),
      store_(std::move(store)),
      settings_(std::make_unique<Settings>()),
      physics_(std::make_unique<Physics>(*this)),
      input_(std::make_unique<Input>()),
      app_(std::make_unique<Application>(log_, *settings_)) {
  // RunFrame calls the store unconditionally, so a null argument has to be replaced here.
  if (!store_) store_ = std::make_unique<KeyValueStore>(":memory:");
}

World::~World() {
  // Tear down without running game hooks: the run is over.
  log_.SetSink({});
  // An entry holds a bare coroutine handle taken with Release(), so dropping the entry would leave
  // the frame allocated. Timed calls have a null handle and are skipped.
  for (auto& [id, e] : entries_)
    if (e.routine) e.routine.destroy();
  entries_.clear();
  // Objects are freed in the destructor body, while pool_, which their deleters point to, still
  // exists whatever the order of the members.
  roots_.clear();
  survivors_.clear();
}

// The object is constructed in place in pool memory, and its deleter carries the pool and the
// size. An ObjectPtr must therefore not outlive pool_.
ObjectPtr World::MakeObject(const std::string& name) {
  void* memory = pool_.Allocate(sizeof(SceneObject));
  return ObjectPtr(new (memory) SceneObject(*this, name),
                   PoolDelete<SceneObject>{&pool_, sizeof(SceneObject)});
}

bool World::quitRequested() const {
  return quitRequested_ || app_->quitRequested();
}

// ---------------------------------------------------------------------------------------------
// Objects

SceneObject& World::CreateObject(const std::string& name, SceneObject* parent) {
  ObjectPtr obj = MakeObject(name);
  // The reference stays good after the pointer is moved into a list, because the move transfers
  // ownership and leaves the object at its address.
  SceneObject& ref = *obj;
  if (parent) {
    ref.parent_ = parent;
    // A child of a detached parent stays detached too, so it gets no activation until its tree is
    // attached, as SwitchScene does for a newly built scene.
    ref.attached_ = parent->attached_;
    parent->children_.push_back(std::move(obj));
  } else {
    ref.attached_ = true;
    roots_.push_back(std::move(obj));
  }
  if (ref.attached_) PropagateActive(ref);
  return ref;
}

// Marks the root alone as attached and runs no hooks. The caller has to mark the descendants and
// activate the tree.
void World::AttachRoot(ObjectPtr root) {
  ++structureVersion_;
  root->parent_ = nullptr;
  root->attached_ = true;
  (root->persistent_ ? survivors_ : roots_).push_back(std::move(root));
}

ObjectPtr World::DetachFromParent(SceneObject& o) {
  ++structureVersion_;
  // The list is chosen by parent_ and persistent_, so both must still describe where the object
  // sits now.
  auto& list = o.parent_ ? o.parent_->children_ : (o.persistent_ ? survivors_ : roots_);
  for (auto it = list.begin(); it != list.end(); ++it)
    if (it->get() == &o) {
      // Ownership is moved out before the erase, which would otherwise delete the object. A caller
      // that drops the result frees the whole subtree.
      auto self = std::move(*it);
      list.erase(it);
      return self;
    }
  return nullptr;
}

// Works on the whole tree that holds the object, since survival is decided by which root list owns
// it.
void World::MarkSurvivesSceneLoads(SceneObject& object) {
  SceneObject* root = &object;
  while (root->parent_) root = root->parent_;
  if (root->persistent_ || !root->attached_) return;
  // Detaching comes before persistent_ is set: with the flag already on, DetachFromParent would
  // search survivors_ and find nothing.
  auto self = DetachFromParent(*root);
  if (!self) return;
  std::vector<SceneObject*> stack{root};
  while (!stack.empty()) {
    SceneObject* o = stack.back();
    stack.pop_back();
    o->persistent_ = true;
    for (auto& c : o->children_) stack.push_back(c.get());
  }
  survivors_.push_back(std::move(self));
}

void World::Destroy(SceneObject& object, double delay) {
  if (delay > 0) {
    // A handle is kept instead of a pointer, as the object may be destroyed by other means before
    // the delay is over.
    delayedDestroys_.push_back({time_.time + delay, nextSeq_++, object.handle()});
    return;
  }
  // The flag keeps an object from being queued twice. Until RunDestruction reaches it, the object
  // stays in the tree and can still be used.
  if (object.destroyQueued_) return;
  object.destroyQueued_ = true;
  destroyQueue_.push_back(&object);
}

void World::Destroy(Component& c) {
  if (c.destroyQueued_) return;
  // Besides preventing a second queueing, the flag keeps Wake and ComponentEnabledChanged from
  // bringing the component to life in the meantime.
  c.destroyQueued_ = true;
  componentDestroyQueue_.push_back(&c);
}

// ---------------------------------------------------------------------------------------------
// Activation

void World::PropagateActive(SceneObject& o) {
  // A root counts as having an active parent. Under an inactive parent, switching an object on
  // leaves `now` false, so nothing changes and no hook runs.
  bool parentActive = o.parent_ ? o.parent_->activeInHierarchy_ : true;
  bool now = o.attached_ && o.activeSelf_ && parentActive;
  if (now == o.activeInHierarchy_) return;
  std::vector<SceneObject*> changed;
  MarkActive(o, now, changed);
  RunActivationHooks(changed, now);
}

// First every flag of the subtree, so the hooks that follow see the whole subtree as it now is.
void World::MarkActive(SceneObject& o, bool now, std::vector<SceneObject*>& changed) {
  std::vector<SceneObject*> stack{&o};
  while (!stack.empty()) {
    SceneObject* n = stack.back();
    stack.pop_back();
    // A descendant that is itself switched off stays inactive whatever happens above it, so its
    // subtree is skipped. The starting object is exempt, because when it is being switched off its
    // own activeSelf_ is already false.
    if (n != &o && !n->activeSelf_) continue;
    if (n->activeInHierarchy_ == now) continue;
    n->activeInHierarchy_ = now;
    changed.push_back(n);
    // Pushed in reverse so that they pop in order: children A, B go on as B, A and come off as A,
    // B. `changed` thus lists parents before children and siblings in order.
    for (auto it = n->children_.rbegin(); it != n->children_.rend(); ++it)
      stack.push_back(it->get());
  }
}

void World::RunActivationHooks(const std::vector<SceneObject*>& changed, bool now) {
  for (SceneObject* n : changed) {
    if (n->activeInHierarchy_ != now) continue;  // changed again by a hook
    if (now) {
      Wake(*n);
    } else {
      Deactivated(*n);
    }
  }
}

void World::Wake(SceneObject& o) {
  // Indexed, with the size read anew each time, because OnWake and OnEnable may add components and
  // move the vector's storage. A component added that way was already handled by ComponentAdded
  // and is passed over here.
  for (std::size_t i = 0; i < o.components_.size(); ++i) {
    Component* c = o.components_[i].get();
    // A hook may have deactivated the object; the components not yet reached then wait for its
    // next activation.
    if (!o.activeInHierarchy_) return;
    if (c->destroyQueued_) continue;
    if (!c->woken_) {
      // Set before the hook, so that enabling or disabling from inside OnWake does not wake the
      // component a second time.
      c->woken_ = true;
      c->OnWake();
    }
    if (c->enabled_ && !c->live_ && o.activeInHierarchy_) SetLive(*c, true);
  }
}

void World::Deactivated(SceneObject& o) {
  for (std::size_t i = 0; i < o.components_.size(); ++i) {
    Component* c = o.components_[i].get();
    // Scheduled work ends before OnDisable runs, and it does not come back on reactivation. The
    // object is already marked inactive, so StartRoutine and Invoke refuse new work from the hook.
    KillScheduledOf(*c);
    if (c->live_) SetLive(*c, false);
  }
}

void World::ComponentAdded(Component& c) {
  ++structureVersion_;
  // On an inactive object the component is left unwoken; Wake picks it up when the object becomes
  // active.
  if (!c.object_->activeInHierarchy_) return;
  c.woken_ = true;
  c.OnWake();
  // Everything is checked again after OnWake, which may have disabled or destroyed the component,
  // deactivated the object, or already made the component live by toggling it.
  if (c.enabled_ && !c.live_ && c.object_->activeInHierarchy_ && !c.destroyQueued_)
    SetLive(c, true);
}

void World::ComponentEnabledChanged(Component& c) {
  SceneObject& o = *c.object_;
  if (!o.activeInHierarchy_ || c.destroyQueued_) return;
  if (c.enabled_ && !c.live_) {
    // Possible on an active object because flags are set for a whole subtree before its hooks run:
    // an earlier hook can enable a component that Wake has not reached yet.
    if (!c.woken_) {
      c.woken_ = true;
      c.OnWake();
    }
    SetLive(c, true);
  } else if (!c.enabled_ && c.live_) {
    // Disabling alone leaves the component's routines and timed calls running; they end with
    // deactivation or destruction.
    SetLive(c, false);
  }
}

void World::SetLive(Component& c, bool live) {
  // Set before any hook, so a nested enable or disable from OnEnable or OnDisable sees the new
  // state.
  c.live_ = live;
  // Only started components sit in the per-frame lists, so the passes need no check.
  for (int l = 0; l < 3; ++l)
    if (c.hooks_ & (1 << l)) (live && c.started_) ? ListAdd(l, c) : ListRemove(l, c);
  if (live) {
    // A component disabled and enabled again before its start is still in the queue; startQueued_
    // keeps it from entering twice.
    if (!c.started_ && !c.startQueued_) {
      c.startQueued_ = true;
      pendingStarts_.push_back(&c);
    }
    c.OnEnable();
  } else {
    c.OnDisable();
  }
}

void World::ListAdd(int l, Component& c) {
  // slots_[l] is the component's index in list l, or -1 when it is not in it. It makes repeated
  // adds harmless and removal possible without a search.
  if (c.slots_[l] >= 0) return;
  c.slots_[l] = static_cast<int>(lists_[l].size());
  lists_[l].push_back(&c);
}

void World::ListRemove(int l, Component& c) {
  if (c.slots_[l] < 0) return;
  // A hole is left instead of erasing, as a pass may be walking this list by index and a shift
  // would make it skip a component.
  lists_[l][c.slots_[l]] = nullptr;
  c.slots_[l] = -1;
  listHoles_ = true;
}

void World::CompactLists() {
  if (!listHoles_) return;
  listHoles_ = false;
  for (int l = 0; l < 3; ++l) {
    auto& list = lists_[l];
    // Moves the survivors down in order and renumbers their slots: [A, null, B] becomes [A, B],
    // with B's slot going from 2 to 1.
    std::size_t w = 0;
    for (std::size_t r = 0; r < list.size(); ++r)
      if (list[r]) {
        list[w] = list[r];
        list[w]->slots_[l] = static_cast<int>(w);
        ++w;
      }
    list.resize(w);
  }
}

// ---------------------------------------------------------------------------------------------
// Lookups

void World::ForEachIn(const std::vector<ObjectPtr>& list, bool activeOnly,
                      const std::function<void(SceneObject&)>& fn) const {
  std::vector<SceneObject*> stack;
  // Roots and children are pushed in reverse, so objects are visited parents first and siblings in
  // list order.
  for (auto it = list.rbegin(); it != list.rend(); ++it) stack.push_back(it->get());
  while (!stack.empty()) {
    SceneObject* o = stack.back();
    stack.pop_back();
    // Skipping an inactive object skips its whole subtree, which is inactive with it.
    if (activeOnly && !o->activeInHierarchy_) continue;
    fn(*o);
    for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it)
      stack.push_back(it->get());
  }
}

void World::ForEachActive(const std::function<void(SceneObject&)>& fn) const {
  ForEachIn(roots_, true, fn);
  ForEachIn(survivors_, true, fn);
}

void World::ForEachObject(const std::function<void(SceneObject&)>& fn) const {
  ForEachIn(roots_, false, fn);
  ForEachIn(survivors_, false, fn);
}

// A name without a slash matches at any depth; a path must start at a root. A leading slash is
// dropped, so "/Door" is searched for like "Door".
SceneObject* World::Find(std::string_view nameOrPath) const {
  if (nameOrPath.empty()) return nullptr;
  if (nameOrPath.front() == '/') nameOrPath.remove_prefix(1);
  auto slash = nameOrPath.find('/');
  if (slash == std::string_view::npos) {
    SceneObject* found = nullptr;
    ForEachActive([&](SceneObject& o) {
      // The walk cannot be stopped early, so the test on `found` keeps the first match, with
      // ordinary roots ahead of survivors.
      if (!found && o.name_ == nameOrPath) found = &o;
    });
    return found;
  }
  // Every step of the path goes through active objects only, so an inactive sibling that shares a
  // name does not hide an active one further on.
  std::function<SceneObject*(const std::vector<ObjectPtr>&, std::string_view)> walk =
      [&](const std::vector<ObjectPtr>& list, std::string_view path) -> SceneObject* {
    auto cut = path.find('/');
    // For "House/Door" the segment is "House" and the rest "Door"; for the last segment `cut` is
    // npos and the whole rest is taken.
    std::string_view seg = path.substr(0, cut);
    for (auto& o : list) {
      if (o->name_ != seg || !o->activeInHierarchy_) continue;
      if (cut == std::string_view::npos) return o.get();
      // If the rest of the path is not below this object, the loop goes on to the next sibling of
      // the same name.
      if (SceneObject* found = walk(o->children_, path.substr(cut + 1))) return found;
    }
    return nullptr;
  };
  if (SceneObject* o = walk(roots_, nameOrPath)) return o;
  return walk(survivors_, nameOrPath);
}

SceneObject* World::FindWithTag(std::string_view tag) const {
  SceneObject* found = nullptr;
  ForEachActive([&](SceneObject& o) {
    if (!found && o.tag_ == tag) found = &o;
  });
  return found;
}

// Matches come in traversal order. The pointers are plain and hold only until the objects are
// destroyed.
std::vector<SceneObject*> World::FindAllWithTag(std::string_view tag) const {
  std::vector<SceneObject*> out;
  ForEachActive([&](SceneObject& o) {
    if (o.tag_ == tag) out.push_back(&o);
  });
  return out;
}

// ---------------------------------------------------------------------------------------------
// The frame

void World::RunFrame(double realStep) {
  // A negative step would turn the real clock back, so it counts as zero.
  if (realStep < 0) realStep = 0;
  ++time_.frameCount;
  time_.unscaledDeltaTime = realStep;
  // A real step of 0.016 at scale 0.5 gives a game step of 0.008. At scale 0 game-time waits stand
  // still while real-time waits go on.
  time_.deltaTime = realStep * time_.timeScale;
  time_.unscaledTime += realStep;
  time_.time += time_.deltaTime;
  store_->BeginFrame();  // the frame's writes land together, at its end

  RunStarts();                                               // (1) pending starts
  RunPhysics();                                              // (2) physics steps and overlap events
  input_->BeginFrame();                                      // (3) input edges of this frame
  // The size is fixed before the pass, so components appended by a hook join from the next pass
  // on. Those removed during the pass read as null.
  for (std::size_t i = 0, n = lists_[0].size(); i < n; ++i)  // (4) per-frame updates
    if (Component* c = lists_[0][i]) c->OnUpdate();
  RunScheduled();                                            // (5) timed calls and resumed routines
  for (std::size_t i = 0, n = lists_[2].size(); i < n; ++i)  // (6) after-updates
    if (Component* c = lists_[2][i]) c->OnAfterUpdate();
  // (7) drawing happens outside, between RunFrame calls, from the state left here.
  RunEndOfFrame();   // (8) end-of-frame waits
  // Waits until the passes are over, as they hold plain component pointers that destruction would
  // leave dangling.
  RunDestruction();  // (9) destruction, then any scene switch
  RunSceneSwitch();
  // Renumbers slots, so it must not run inside a pass.
  CompactLists();
  store_->EndFrame();  // (10) commit the frame's writes before it is drawn
}

void World::RunStarts() {
  // OnStart may create or enable further components; the loop goes on until none are left, so
  // these start in the same frame. Swapping the queue out keeps their additions from disturbing
  // the iteration.
  while (!pendingStarts_.empty()) {
    std::vector<Component*> batch;
    batch.swap(pendingStarts_);
    for (Component* c : batch) {
      c->startQueued_ = false;
      // One disabled before its start is dropped here. With startQueued_ cleared, the next enable
      // queues it again.
      if (c->live_ && !c->started_) {
        c->started_ = true;
        c->OnStart();
        // OnStart may have disabled the component. If it toggled it off and on, SetLive has
        // already listed it and ListAdd does nothing.
        if (c->live_)
          for (int l = 0; l < 3; ++l)
            if (c->hooks_ & (1 << l)) ListAdd(l, *c);
      }
    }
  }
}

void World::RunPhysics() {
  // Game time is spent in fixed steps and the rest carried over: a frame of 0.05 with steps of
  // 0.02 runs two steps and keeps about 0.01.
  time_.physicsAccumulator += time_.deltaTime;
  for (int steps = 0; time_.physicsAccumulator + kTimeEpsilon >= time_.fixedDeltaTime; ++steps) {
    if (steps == kMaxPhysicsStepsPerFrame) {
      if (!physicsBehindLogged_)
        log_.Info("Physics fell behind: more than " + std::to_string(kMaxPhysicsStepsPerFrame) +
                  " steps in one frame; the rest is dropped");
      physicsBehindLogged_ = true;
      // Dropping the backlog keeps one long frame from burdening the following ones. The message
      // is logged once per world.
      time_.physicsAccumulator = 0;
      break;
    }
    time_.physicsAccumulator -= time_.fixedDeltaTime;
    // The count is taken anew for each step, so a component added in one step takes part in the
    // next one of the same frame.
    for (std::size_t i = 0, n = lists_[1].size(); i < n; ++i)
      if (Component* c = lists_[1][i]) c->OnStep();
    physics_->Step();
  }
  // A step admitted by the tolerance can leave a tiny negative remainder.
  if (time_.physicsAccumulator < 0) time_.physicsAccumulator = 0;
}

// ---------------------------------------------------------------------------------------------
// Routines and timed calls

bool World::StartRoutine(Component& owner, Routine routine, const std::string& name) {
  if (!routine) return false;
  if (!owner.object_->activeInHierarchy_ || owner.destroyQueued_) {
    log_.Info("Routine '" + name + "' not started: object '" + owner.object_->name() +
              "' is inactive");
    return false;
  }
  // Ids count up and are not reused, so a stale id in a queue cannot reach a later entry.
  std::uint64_t id = nextId_++;
  // Release() hands the coroutine frame to the entry; from here on, whatever removes the entry
  // must destroy the frame.
  Entry e{Entry::Kind::Routine, &owner, name, routine.Release()};
  entries_.emplace(id, std::move(e));
  entriesByOwner_[&owner].push_back(id);
  ResumeRoutine(id);  // runs up to its first wait at once
  // True means that the routine was started; it may already have finished or failed.
  return true;
}

void World::ResumeRoutine(std::uint64_t id) {
  auto it = entries_.find(id);
  if (it == entries_.end() || !it->second.alive) return;
  // While this is set, StopRoutine and KillScheduledOf just clear `alive`, because destroying a
  // coroutine that is executing is undefined behaviour. The entry therefore still exists after
  // resume().
  it->second.running = true;
  Routine::Handle h = it->second.routine;
  // Cleared so that a suspension that sets no wait is not taken for the previous one; QueueWait
  // treats None as a wait for the next frame.
  h.promise().wait = WaitKind::None;
  h.resume();
  it = entries_.find(id);  // hooks may have inserted entries
  Entry& e = it->second;
  e.running = false;
  // An exception from the routine is kept in its promise and logged here, so it ends that routine
  // and not the frame.
  if (h.promise().error) {
    try {
      std::rethrow_exception(h.promise().error);
    } catch (const std::exception& ex) {
      log_.Error("routine '" + e.name + "' failed: " + ex.what());
    } catch (...) {
      log_.Error("routine '" + e.name + "' failed");
    }
    e.alive = false;
  }
  // Finished, failed, or stopped while it ran. The owner's list is updated before the entry goes,
  // since e.owner is read from it.
  if (h.done() || !e.alive) {
    h.destroy();
    auto& owned = entriesByOwner_[e.owner];
    owned.erase(std::remove(owned.begin(), owned.end(), id), owned.end());
    if (owned.empty()) entriesByOwner_.erase(e.owner);
    entries_.erase(it);
    return;
  }
  QueueWait(id);
}

void World::QueueWait(std::uint64_t id) {
  Entry& e = entries_.at(id);
  auto& p = e.routine.promise();
  switch (p.wait) {
    case WaitKind::Seconds:
      // A wait of 1.5 at game time 10 is due at 11.5; a negative one counts as zero. The sequence
      // number keeps waits with equal due times in the order they were queued.
      gameDue_.push({time_.time + std::max(0.0, p.seconds), nextSeq_++, id});
      break;
    case WaitKind::RealSeconds:
      realDue_.push({time_.unscaledTime + std::max(0.0, p.seconds), nextSeq_++, id});
      break;
    case WaitKind::EndOfFrame:
      endOfFrameWaits_.push_back(id);
      break;
    case WaitKind::Until:
      untilWaits_.push_back(id);
      break;
    case WaitKind::Frame:
    case WaitKind::None:
      // Lets RunScheduled tell a wait begun earlier in this same frame, for example from OnUpdate
      // in frame 7, which must not end before frame 8.
      e.frameQueued = time_.frameCount;
      frameWaits_.push_back(id);
      break;
  }
}

void World::StopRoutine(Component& owner, const std::string& name) {
  auto it = entriesByOwner_.find(&owner);
  if (it == entriesByOwner_.end()) return;
  // A copy, because the loop removes ids from the owner's list. It does not stop at the first
  // match: all routines of that name are stopped.
  std::vector<std::uint64_t> ids = it->second;
  for (std::uint64_t id : ids) {
    auto e = entries_.find(id);
    if (e != entries_.end() && e->second.kind == Entry::Kind::Routine && e->second.name == name) {
      e->second.alive = false;
      // A running routine, such as one stopping itself, keeps its entry and its place in the list
      // until ResumeRoutine cleans up.
      if (!e->second.running) {
        e->second.routine.destroy();
        entries_.erase(e);
        auto& owned = entriesByOwner_[&owner];
        owned.erase(std::remove(owned.begin(), owned.end(), id), owned.end());
      }
    }
  }
  if (auto o = entriesByOwner_.find(&owner); o != entriesByOwner_.end() && o->second.empty())
    entriesByOwner_.erase(o);
}

// Ends routines and timed calls alike.
void World::KillScheduledOf(Component& c) {
  auto it = entriesByOwner_.find(&c);
  if (it == entriesByOwner_.end()) return;
  std::vector<std::uint64_t> keep;
  for (std::uint64_t id : it->second) {
    auto e = entries_.find(id);
    if (e == entries_.end()) continue;
    e->second.alive = false;
    if (e->second.running) {
      // Kept listed so that ResumeRoutine can still take the id off the owner's list.
      keep.push_back(id);  // destroyed once it returns control
      continue;
    }
    if (e->second.routine) e->second.routine.destroy();
    entries_.erase(e);
  }
  if (keep.empty()) {
    entriesByOwner_.erase(it);
  } else {
    it->second = std::move(keep);
  }
}

void World::StopAllRoutines(Component& owner) {
  auto it = entriesByOwner_.find(&owner);
  if (it == entriesByOwner_.end()) return;
  // Names are gathered first because StopRoutine changes the list being read. A repeated name is
  // harmless, as the first call has stopped them all.
  std::vector<std::string> names;
  for (std::uint64_t id : it->second)
    if (auto e = entries_.find(id); e != entries_.end() && e->second.kind == Entry::Kind::Routine)
      names.push_back(e->second.name);
  for (auto& n : names) StopRoutine(owner, n);
}

void World::Invoke(Component& owner, const std::string& opName, double delay, double rate) {
  // The operation is looked up once and kept in the entry, so an unknown name is reported now and
  // not when the call is due.
  const OpInfo* op = owner.info_ ? owner.info_->FindOp(opName) : nullptr;
  if (!op || op->arg != ArgKind::None) {
    log_.Error("no operation '" + opName + "' without argument on " + owner.typeName());
    return;
  }
  if (!owner.object_->activeInHierarchy_) return;  // an inactive object's calls never fire
  std::uint64_t id = nextId_++;
  Entry e{Entry::Kind::TimedCall, &owner, opName, {}, op, rate};
  entries_.emplace(id, std::move(e));
  entriesByOwner_[&owner].push_back(id);
  // A delay of zero or less fires at the next RunScheduled. A rate above zero makes the call
  // repeat.
  gameDue_.push({time_.time + std::max(0.0, delay), nextSeq_++, id});
}

void World::CancelInvoke(Component& owner, const std::string& op) {
  auto it = entriesByOwner_.find(&owner);
  if (it == entriesByOwner_.end()) return;
  auto& owned = it->second;
  for (auto id = owned.begin(); id != owned.end();) {
    auto e = entries_.find(*id);
    if (e != entries_.end() && e->second.kind == Entry::Kind::TimedCall &&
        (op.empty() || e->second.name == op)) {
      // The id stays in gameDue_ and is ignored once it comes up.
      entries_.erase(e);
      id = owned.erase(id);
    } else {
      ++id;
    }
  }
  if (owned.empty()) entriesByOwner_.erase(it);
}

bool World::IsInvoking(const Component& owner, const std::string& op) const {
  // The cast only serves the map's key type; the owner is not changed.
  auto it = entriesByOwner_.find(const_cast<Component*>(&owner));
  if (it == entriesByOwner_.end()) return false;
  for (std::uint64_t id : it->second)
    if (auto e = entries_.find(id); e != entries_.end() && e->second.alive &&
                                    e->second.kind == Entry::Kind::TimedCall &&
                                    (op.empty() || e->second.name == op))
      return true;
  return false;
}

void World::RunScheduled() {
  // Everything due now is collected first, so what the calls schedule waits for a later frame.
  struct Ready {
    double time;
    std::uint64_t seq, id;
  };
  std::vector<Ready> ready;
  std::vector<std::uint64_t> frames;
  // Waits that are not over yet go back into the emptied member queue.
  frames.swap(frameWaits_);
  for (std::uint64_t id : frames) {
    auto e = entries_.find(id);
    if (e == entries_.end()) continue;
    if (e->second.frameQueued < time_.frameCount) {
      // Time and sequence are fillers here: these entries stay outside the sort and run ahead of
      // the timed ones, in queue order.
      ready.push_back({-1.0, 0, id});
    } else {
      frameWaits_.push_back(id);
    }
  }
  std::vector<std::uint64_t> untils;
  untils.swap(untilWaits_);
  for (std::uint64_t id : untils) {
    auto e = entries_.find(id);
    if (e == entries_.end()) continue;
    auto& cond = e->second.routine.promise().condition;
    // An empty condition counts as met, so it cannot hold a routine forever.
    if (!cond || cond()) {
      ready.push_back({-1.0, 0, id});
    } else {
      untilWaits_.push_back(id);
    }
  }
  // The number of frame and condition waits collected, not a frame number; sorting starts behind
  // them.
  std::size_t frameCount = ready.size();
  while (!gameDue_.empty() && gameDue_.top().time <= time_.time + kTimeEpsilon) {
    ready.push_back({gameDue_.top().time, gameDue_.top().seq, gameDue_.top().id});
    gameDue_.pop();
  }
  while (!realDue_.empty() && realDue_.top().time <= time_.unscaledTime + kTimeEpsilon) {
    ready.push_back({realDue_.top().time, realDue_.top().seq, realDue_.top().id});
    realDue_.pop();
  }
  std::sort(ready.begin() + static_cast<std::ptrdiff_t>(frameCount), ready.end(),
            [](const Ready& a, const Ready& b) {
              return a.time != b.time ? a.time < b.time : a.seq < b.seq;
            });

  for (const Ready& r : ready) {
    auto it = entries_.find(r.id);
    // Something that ran earlier in this loop may have stopped or cancelled this entry.
    if (it == entries_.end() || !it->second.alive) continue;
    if (it->second.kind == Entry::Kind::Routine) {
      ResumeRoutine(r.id);
      continue;
    }
    // Copied out because the entry may be gone by the time of the call: a single call is erased
    // below, and a repeating one may cancel itself.
    Component* owner = it->second.owner;
    const OpInfo* op = it->second.op;
    double rate = it->second.rate;
    if (rate > 0) {
      // Counted from the due time, not from now, so lateness does not add up: due at 2.0 with rate
      // 0.5 but run at 2.01, it is next due at 2.5. After a long frame it still fires once per
      // frame until it has caught up.
      gameDue_.push({r.time + rate, nextSeq_++, r.id});
    } else {
      // Removed before the call, so that inside it IsInvoking no longer counts this call and the
      // operation can schedule itself afresh.
      entries_.erase(it);
      auto& owned = entriesByOwner_[owner];
      owned.erase(std::remove(owned.begin(), owned.end(), r.id), owned.end());
      if (owned.empty()) entriesByOwner_.erase(owner);
    }
    op->call(*owner, Arg{});
  }
}

void World::RunEndOfFrame() {
  std::vector<std::uint64_t> batch;
  // A routine that waits for the end of the frame again lands in the emptied queue and resumes in
  // the next frame.
  batch.swap(endOfFrameWaits_);
  for (std::uint64_t id : batch) ResumeRoutine(id);
}

// ---------------------------------------------------------------------------------------------
// Destruction

void World::RunDestruction() {
  for (auto it = delayedDestroys_.begin(); it != delayedDestroys_.end();) {
    if (it->time <= time_.time + kTimeEpsilon) {
      // The handle gives null if the object has gone already. Otherwise it joins the queue handled
      // just below, in the same frame.
      if (SceneObject* o = it->target.get()) Destroy(*o);
      it = delayedDestroys_.erase(it);
    } else {
      ++it;
    }
  }
  // OnDisable and OnDestroy may queue more destructions, so this repeats until both queues are
  // empty.
  while (!componentDestroyQueue_.empty() || !destroyQueue_.empty()) {
    std::vector<Component*> comps;
    comps.swap(componentDestroyQueue_);
    for (Component* c : comps) DestroyComponentNow(*c);
    // Turned into handles because destroying one object frees its subtree, which may hold another
    // object of this batch.
    std::vector<ObjectHandle> objs;
    for (SceneObject* o : destroyQueue_) objs.push_back(o->handle());
    destroyQueue_.clear();
    for (auto& h : objs)
      if (SceneObject* o = h.get()) DestroyNow(*o);
  }
}

void World::DestroyComponentNow(Component& c) {
  ++structureVersion_;
  SceneObject& o = *c.object_;
  KillScheduledOf(c);
  if (c.live_) SetLive(c, false);
  // A component that was never woken gets no OnDestroy either.
  if (c.woken_) c.OnDestroy();
  // Repeated because the object may still be active, so OnDisable or OnDestroy could have
  // scheduled new work for the component about to be freed.
  KillScheduledOf(c);
  for (int l = 0; l < 3; ++l) ListRemove(l, c);
  pendingStarts_.erase(std::remove(pendingStarts_.begin(), pendingStarts_.end(), &c),
                       pendingStarts_.end());
  if (c.hooks_ & hooks::kContacts) --o.contactHandlers_;
  for (auto it = o.components_.begin(); it != o.components_.end(); ++it)
    if (it->get() == &c) {
      o.components_.erase(it);
      break;
    }
}

void World::DestroyNow(SceneObject& o) {
  ++structureVersion_;
  // Leave the hierarchy first, so the disables see the object as inactive.
  if (o.activeInHierarchy_) {
    std::vector<SceneObject*> nodes;
    // Taken while the flags are still set, since CollectActive stops at inactive objects.
    CollectActive(o, nodes);
    for (SceneObject* n : nodes) n->activeInHierarchy_ = false;
    for (SceneObject* n : nodes) Deactivated(*n);
  }
  // Now the whole subtree, inactive objects included: components woken at some earlier time are
  // still owed OnDestroy.
  std::vector<SceneObject*> all;
  std::vector<SceneObject*> stack{&o};
  while (!stack.empty()) {
    SceneObject* n = stack.back();
    stack.pop_back();
    all.push_back(n);
    for (auto& c : n->children_) stack.push_back(c.get());
  }
  for (SceneObject* n : all)
    for (std::size_t i = 0; i < n->components_.size(); ++i) {
      Component* c = n->components_[i].get();
      KillScheduledOf(*c);
      if (c->woken_ && !c->destroyQueued_) {
        c->destroyQueued_ = true;
        c->OnDestroy();
      }
      KillScheduledOf(*c);
    }
  for (SceneObject* n : all) {
    n->destroyQueued_ = true;
    for (auto& c : n->components_) {
      for (int l = 0; l < 3; ++l) ListRemove(l, *c);
      // Anchors are cleared in a pass of their own, after the last OnDestroy, so the hooks of the
      // subtree still find each other's anchors set.
      c->anchor_->component = nullptr;
    }
    n->anchor_->object = nullptr;
  }
  // Relies on destroyQueued_ having been set on the whole subtree just above; the queue must not
  // keep pointers to components about to be freed.
  pendingStarts_.erase(std::remove_if(pendingStarts_.begin(), pendingStarts_.end(),
                                      [](Component* c) { return c->object_->destroyQueued_; }),
                       pendingStarts_.end());
  // Members of the subtree may have been queued on their own, and their plain pointers would
  // dangle.
  destroyQueue_.erase(std::remove_if(destroyQueue_.begin(), destroyQueue_.end(),
                                     [&](SceneObject* q) {
                                       return std::find(all.begin(), all.end(), q) != all.end();
                                     }),
                      destroyQueue_.end());
  ObjectPtr self = DetachFromParent(o);
  // `self` (and the subtree) is freed here.
}

// ---------------------------------------------------------------------------------------------
// Scenes

void World::SetBuildList(std::vector<std::pair<std::string, std::string>> nameAndFile) {
  buildList_ = std::move(nameAndFile);
}

// Returns -1 for an unknown name; of two entries with the same name, the first is found.
int World::BuildIndexOf(const std::string& name) const {
  for (std::size_t i = 0; i < buildList_.size(); ++i)
    if (buildList_[i].first == name) return static_cast<int>(i);
  return -1;
}

std::string World::sceneFileOf(const std::string& name) const {
  int i = BuildIndexOf(name);
  return i < 0 ? std::string() : buildList_[static_cast<std::size_t>(i)].second;
}

void World::LoadScene(const std::string& name) {
  // The current scene came from a file outside the build list, so its name is not found there; it
  // is reloaded from that file instead.
  if (BuildIndexOf(name) < 0 && name == sceneName_ && sceneIndex_ == -1 && !sceneFile_.empty()) {
    pendingLoad_ = PendingLoad{sceneFile_, nullptr, nullptr};
    return;
  }
  if (BuildIndexOf(name) < 0) {
    // A request made earlier in the frame stays in force when this one is refused.
    log_.Error("scene '" + name + "' is not in the build list");
    return;
  }
  // Just a request: RunSceneSwitch acts on it at the end of the frame, and a later request before
  // then replaces it.
  pendingLoad_ = PendingLoad{name, nullptr, nullptr};
}

void World::LoadScene(int buildIndex) {
  // A scene loaded from a file outside the build list has index -1; asking for that index
  // reloads it from its file, so restart-style reloads work there too.
  if (buildIndex == -1 && sceneIndex_ == -1 && !sceneFile_.empty()) {
    pendingLoad_ = PendingLoad{sceneFile_, nullptr, nullptr};
    return;
  }
  if (buildIndex < 0 || buildIndex >= static_cast<int>(buildList_.size())) {
    log_.Error("no scene at build index " + std::to_string(buildIndex));
    return;
  }
  pendingLoad_ =
      PendingLoad{buildList_[static_cast<std::size_t>(buildIndex)].first, nullptr, nullptr};
}

void World::LoadSceneFile(const std::string& path) {
  // The path is not checked here; a file that cannot be built is reported by SwitchScene, and the
  // current scene stays.
  pendingLoad_ = PendingLoad{path, nullptr, nullptr};
}

std::shared_ptr<AsyncLoad> World::LoadSceneAsync(const std::string& name) {
  auto op = std::make_shared<AsyncLoad>();
  op->scene = name;
  if (BuildIndexOf(name) < 0) {
    log_.Error("scene '" + name + "' is not in the build list");
    // Failure also counts as done, so a caller waiting on isDone does not hang. The returned
    // pointer is not null in either case.
    op->isDone = true;
    return op;
  }
  // Built now, so a broken file is reported when the load is asked for, not when it activates.
  auto built = std::make_shared<SceneBuild>(BuildScene(*this, sceneFileOf(name)));
  if (!built->ok) {
    log_.Error(built->error);
    op->isDone = true;
    return op;
  }
  // Stays at 0.9 while the built scene is held; RunSceneSwitch sets it to 1 on activation.
  op->progress = 0.9f;
  heldLoads_.push_back(PendingLoad{name, op, built});
  return op;
}

bool World::LoadSceneNow(const std::string& nameOrPath) {
  // Switches at once instead of at the end of the frame, and returns false if the scene could not
  // be built.
  return SwitchScene(nameOrPath);
}

void World::RunSceneSwitch() {
  // A direct request goes ahead of held loads. Otherwise the first held load allowed to activate
  // is taken, at most one per frame.
  if (!pendingLoad_) {
    for (auto it = heldLoads_.begin(); it != heldLoads_.end(); ++it)
      if (it->async->allowActivation) {
        pendingLoad_ = std::move(*it);
        heldLoads_.erase(it);
        break;
      }
  }
  if (!pendingLoad_) return;
  PendingLoad load = std::move(*pendingLoad_);
  // Cleared before the switch, so a load requested by a wake hook of the new scene is kept for the
  // next frame instead of being wiped.
  pendingLoad_.reset();
  SwitchScene(load.nameOrPath, load.built.get());
  if (load.async) {
    load.async->isDone = true;
    load.async->progress = 1.0f;
  }
}

// A path that names a file of the build list loads that scene, with its index and name.
int World::BuildIndexOfFile(const std::string& path) const {
  std::error_code ec;
  // Normalising both sides lets different spellings match, such as "a/../b" and "b". The
  // error_code form reports failure without throwing, and the path need not exist.
  const auto wanted = std::filesystem::weakly_canonical(path, ec);
  if (ec) return -1;
  for (std::size_t i = 0; i < buildList_.size(); ++i) {
    std::error_code e2;
    if (std::filesystem::weakly_canonical(buildList_[i].second, e2) == wanted && !e2)
      return static_cast<int>(i);
  }
  return -1;
}

bool World::SwitchScene(const std::string& nameOrPath, SceneBuild* prebuilt) {
  int index = BuildIndexOf(nameOrPath);
  if (index < 0) index = BuildIndexOfFile(nameOrPath);
  std::string file = index >= 0 ? buildList_[static_cast<std::size_t>(index)].second : nameOrPath;
  SceneBuild fresh;
  // Built before anything is torn down, so a broken scene leaves the current one untouched.
  if (!prebuilt) fresh = BuildScene(*this, file);
  SceneBuild& built = prebuilt ? *prebuilt : fresh;
  if (!built.ok) {
    log_.Error(built.error);
    return false;
  }
  // Outside a frame (start-up, tests) queued destructions may still point into the old scene.
  RunDestruction();
  // The old scene goes: its objects are disabled and destroyed, survivors stay.
  std::vector<ObjectHandle> old;
  // Handles again, as DestroyNow erases from roots_ and its hooks may affect other roots.
  for (auto& r : roots_) old.push_back(r->handle());
  for (auto& h : old)
    if (SceneObject* o = h.get()) DestroyNow(*o);
  for (auto& held : heldLoads_)
    log_.Info("Held load of scene '" + held.nameOrPath + "' dropped by a scene load");
  heldLoads_.clear();
  sceneName_ = index >= 0 ? buildList_[static_cast<std::size_t>(index)].first : built.name;
  sceneIndex_ = index;
  sceneFile_ = file;
  std::vector<SceneObject*> newRoots;
  for (auto& r : built.roots) {
    // The plain pointer is taken before ownership moves into the world's lists.
    newRoots.push_back(r.get());
    AttachRoot(std::move(r));
  }
  for (SceneObject* r : newRoots) {
    std::vector<SceneObject*> stack{r};
    while (!stack.empty()) {
      SceneObject* n = stack.back();
      stack.pop_back();
      n->attached_ = true;
      for (auto& c : n->children_) stack.push_back(c.get());
    }
  }
  // The whole new scene is active before its first wake, so lookups in a wake see every object
  // of the scene, not only those of earlier roots.
  std::vector<SceneObject*> changed;
  // An inactive root must be skipped here, because MarkActive does not check activeSelf_ on the
  // object it starts from.
  for (SceneObject* r : newRoots)
    if (r->activeSelf_) MarkActive(*r, true, changed);
  // Comes last, when name, index, file and roots already describe the new scene, so wake hooks
  // that ask for them get the new values.
  RunActivationHooks(changed, true);
  return true;
}

}  // namespace eng
