/*
 * Keeps scene objects in two lists of owned roots, one for the active scene and one for objects
 * that outlive it, and drives their components from wake to destruction. A change of activity
 * first sets the flags of a whole subtree and then runs the hooks, which go through SetLive; that
 * queues a component for its start, and a started one sits in the per-frame lists. Hooks may
 * create, switch or destroy things in the middle of a loop, so loops recheck flags and destruction
 * waits in queues for RunDestruction. Routines and timed calls are handed to the scheduler, which
 * shares this tree's log and clock.
 */
#include "engine/core/SceneTree.h"

#include <algorithm>

#include "engine/core/Scheduler.h"

namespace eng {

SceneTree::SceneTree(Registry& registry, World& world)
    : registry_(registry), world_(world), scheduler_(std::make_unique<Scheduler>(log_, time_)) {}

// Defaulted here because the header only declares Scheduler, and the unique_ptr needs the complete
// type to delete it.
SceneTree::~SceneTree() = default;

void SceneTree::Teardown() {
  // Without running game hooks: the run is over.
  log_.SetSink({});
  // The scheduler goes before the objects: its destructor destroys suspended routine frames, and
  // their locals may still refer to objects in the two lists. The pointer is null from here on, so
  // no routine or timed call may be started or stopped afterwards.
  scheduler_.reset();
  roots_.clear();
  survivors_.clear();
}

// The object is built in place in pool memory, so its deleter carries the pool and the allocated
// size to hand the block back. The caller owns the result, which has no parent and is in no list
// yet.
ObjectPtr SceneTree::MakeObject(const std::string& name) {
  void* memory = pool_.Allocate(sizeof(SceneObject));
  return ObjectPtr(new (memory) SceneObject(*this, name),
                   PoolDelete<SceneObject>{&pool_, sizeof(SceneObject)});
}

// Uses an explicit stack instead of recursion. The children are read after `visit` returns, so
// children it adds are walked too, but it must not free an object that is still on the stack.
void SceneTree::Walk(SceneObject& root, const std::function<bool(SceneObject&)>& visit) {
  std::vector<SceneObject*> stack{&root};
  while (!stack.empty()) {
    SceneObject* o = stack.back();
    stack.pop_back();
    if (!visit(*o)) continue;
    // Pushed in reverse so the first child is popped first: children A, B go on as B, A and come
    // off as A, B.
    for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it)
      stack.push_back(it->get());
  }
}

// ---------------------------------------------------------------------------------------------
// Objects

SceneObject& SceneTree::CreateObject(const std::string& name, SceneObject* parent) {
  // The new object takes over its parent's attachment. Under a parent that is not yet part of the
  // tree it stays inactive, and no hook runs until that tree is brought in.
  ObjectPtr obj = MakeObject(name);
  SceneObject& ref = *obj;
  if (parent) {
    ref.parent_ = parent;
    ref.attached_ = parent->attached_;
    parent->children_.push_back(std::move(obj));
  } else {
    ref.attached_ = true;
    roots_.push_back(std::move(obj));
  }
  if (ref.attached_) PropagateActive(ref);
  return ref;
}

void SceneTree::AttachRoot(ObjectPtr root) {
  ++structureVersion_;
  root->parent_ = nullptr;
  root->attached_ = true;
  (root->persistent_ ? survivors_ : roots_).push_back(std::move(root));
}

// Hands ownership to the caller without touching parent_ or the flags. The list is chosen by
// parent_ and persistent_, so both must still describe where the object sits now; null comes back
// if it is not there.
ObjectPtr SceneTree::DetachFromParent(SceneObject& o) {
  ++structureVersion_;
  auto& list = o.parent_ ? o.parent_->children_ : (o.persistent_ ? survivors_ : roots_);
  for (auto it = list.begin(); it != list.end(); ++it)
    if (it->get() == &o) {
      auto self = std::move(*it);
      list.erase(it);
      return self;
    }
  return nullptr;
}

// Works on the topmost ancestor, so marking a child moves its whole tree to the survivors. Nothing
// happens for a tree that already survives or is not attached yet.
void SceneTree::MarkSurvivesSceneLoads(SceneObject& object) {
  SceneObject* root = &object;
  while (root->parent_) root = root->parent_;
  if (root->persistent_ || !root->attached_) return;
  // Must come before persistent_ is set, because DetachFromParent would otherwise search
  // survivors_ and find nothing. The flag then goes on the whole subtree, so a child that later
  // becomes a root is put back among the survivors by AttachRoot.
  auto self = DetachFromParent(*root);
  if (!self) return;
  Walk(*root, [](SceneObject& o) {
    o.persistent_ = true;
    return true;
  });
  survivors_.push_back(std::move(self));
}

// A delayed request keeps a handle, since the object may die before its time comes: a delay of 2
// asked for at time 10 falls due at 12. A zero or negative delay goes straight to the queue, where
// destroyQueued_ keeps an object from being entered twice.
void SceneTree::Destroy(SceneObject& object, double delay) {
  if (delay > 0) {
    delayedDestroys_.push_back({time_.time + delay, nextDestroySeq_++, object.handle()});
    return;
  }
  if (object.destroyQueued_) return;
  object.destroyQueued_ = true;
  destroyQueue_.push_back(&object);
}

void SceneTree::Destroy(Component& c) {
  if (c.destroyQueued_) return;
  c.destroyQueued_ = true;
  componentDestroyQueue_.push_back(&c);
}

// ---------------------------------------------------------------------------------------------
// Activation

void SceneTree::PropagateActive(SceneObject& o) {
  bool parentActive = o.parent_ ? o.parent_->activeInHierarchy_ : true;
  bool now = o.attached_ && o.activeSelf_ && parentActive;
  // An object switched on below an inactive parent ends here, as its effective state has not
  // changed; it wakes when the parent becomes active.
  if (now == o.activeInHierarchy_) return;
  std::vector<SceneObject*> changed;
  MarkActive(o, now, changed);
  RunActivationHooks(changed, now);
}

// First every flag of the subtree, so the hooks that follow see the whole subtree as it now is.
void SceneTree::MarkActive(SceneObject& o, bool now, std::vector<SceneObject*>& changed) {
  Walk(o, [&](SceneObject& n) {
    // The starting object is exempt from the activeSelf_ test because its caller has already
    // decided its new state. Below it, a child that is switched off keeps its whole branch out of
    // the change.
    if ((&n != &o && !n.activeSelf_) || n.activeInHierarchy_ == now) return false;
    n.activeInHierarchy_ = now;
    changed.push_back(&n);
    return true;
  });
}

void SceneTree::RunActivationHooks(const std::vector<SceneObject*>& changed, bool now) {
  for (SceneObject* n : changed) {
    if (n->activeInHierarchy_ != now) continue;  // changed again by a hook
    if (now) {
      Wake(*n);
    } else {
      Deactivated(*n);
    }
  }
}

void SceneTree::Wake(SceneObject& o) {
  // Runs by index and rereads the size because OnWake may add components, which can move the
  // vector. An added one was already woken by ComponentAdded, so woken_ and live_ keep it from
  // being handled twice.
  for (std::size_t i = 0; i < o.components_.size(); ++i) {
    Component* c = o.components_[i].get();
    if (!o.activeInHierarchy_) return;
    if (c->destroyQueued_) continue;
    if (!c->woken_) {
      c->woken_ = true;
      c->OnWake();
    }
    if (c->enabled_ && !c->live_ && o.activeInHierarchy_) SetLive(*c, true);
  }
}

void SceneTree::Deactivated(SceneObject& o) {
  for (std::size_t i = 0; i < o.components_.size(); ++i) {
    Component* c = o.components_[i].get();
    // Stops routines and timed calls even of disabled components, since those can still own some.
    // They do not come back when the object is activated again. Disabling just the component, in
    // ComponentEnabledChanged, leaves them alone.
    scheduler_->StopAllOf(*c);
    if (c->live_) SetLive(*c, false);
  }
}

void SceneTree::ComponentAdded(Component& c) {
  ++structureVersion_;
  // On an inactive object the wake is left to Wake, which runs when the object becomes active.
  if (!c.object_->activeInHierarchy_) return;
  c.woken_ = true;
  c.OnWake();
  // Everything is checked again because OnWake may have disabled the component, deactivated its
  // object or queued its destruction.
  if (c.enabled_ && !c.live_ && c.object_->activeInHierarchy_ && !c.destroyQueued_)
    SetLive(c, true);
}

void SceneTree::ComponentEnabledChanged(Component& c) {
  SceneObject& o = *c.object_;
  if (!o.activeInHierarchy_ || c.destroyQueued_) return;
  if (c.enabled_ && !c.live_) {
    // An active object can still hold an unwoken component: flags are set for a whole subtree
    // before its hooks run, so an earlier hook may enable a component whose turn has not come.
    // Waking it here keeps OnWake ahead of OnEnable.
    if (!c.woken_) {
      c.woken_ = true;
      c.OnWake();
    }
    SetLive(c, true);
  } else if (!c.enabled_ && c.live_) {
    SetLive(c, false);
  }
}

// live_ and the lists are updated before the hook runs, so a hook that switches the component
// again starts from a consistent state.
void SceneTree::SetLive(Component& c, bool live) {
  c.live_ = live;
  // Only started components sit in the per-frame lists, so the passes need no check.
  for (int l = 0; l < kFrameLists; ++l)
    if (c.hooks_ & kListHook[l]) {
      if (live && c.started_) {
        ListAdd(FrameList(l), c);
      } else {
        ListRemove(FrameList(l), c);
      }
    }
  if (live) {
    // startQueued_ keeps a component that is disabled and enabled again before its start from
    // being queued twice. OnStart runs once in its life, as started_ is not reset here.
    if (!c.started_ && !c.startQueued_) {
      c.startQueued_ = true;
      pendingStarts_.push_back(&c);
    }
    c.OnEnable();
  } else {
    c.OnDisable();
  }
}

// slots_ holds the component's index in each list, with a negative value for not listed. That
// makes removal direct and a second add harmless.
void SceneTree::ListAdd(FrameList l, Component& c) {
  if (c.slots_[l] >= 0) return;
  c.slots_[l] = static_cast<int>(lists_[l].size());
  lists_[l].push_back(&c);
}

void SceneTree::ListRemove(FrameList l, Component& c) {
  if (c.slots_[l] < 0) return;
  // Leaves a hole rather than erasing, since erasing would shift the other components away from
  // their recorded slots and upset a pass that is walking the list.
  lists_[l][c.slots_[l]] = nullptr;
  c.slots_[l] = -1;
  listHoles_ = true;
}

void SceneTree::ListRemoveAll(Component& c) {
  for (int l = 0; l < kFrameLists; ++l) ListRemove(FrameList(l), c);
}

// Closes the holes in place and keeps the order: A, hole, B becomes A, B, and B's slot goes from 2
// to 1. It must not run during RunFrameList, which relies on indices staying put.
void SceneTree::CompactLists() {
  if (!listHoles_) return;
  listHoles_ = false;
  for (int l = 0; l < kFrameLists; ++l) {
    auto& list = lists_[l];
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

void SceneTree::ForEachIn(const std::vector<ObjectPtr>& list, bool activeOnly,
                          const std::function<void(SceneObject&)>& fn) const {
  // The size is read again on each turn, so roots that `fn` appends are visited as well.
  for (std::size_t i = 0; i < list.size(); ++i)
    Walk(*list[i], [&](SceneObject& o) {
      // Skipping the whole branch loses nothing, because an object below an inactive one is
      // inactive too.
      if (activeOnly && !o.activeInHierarchy_) return false;
      fn(o);
      return true;
    });
}

void SceneTree::ForEachActive(const std::function<void(SceneObject&)>& fn) const {
  ForEachIn(roots_, true, fn);
  ForEachIn(survivors_, true, fn);
}

void SceneTree::ForEachObject(const std::function<void(SceneObject&)>& fn) const {
  ForEachIn(roots_, false, fn);
  ForEachIn(survivors_, false, fn);
}

SceneObject* SceneTree::Find(std::string_view nameOrPath) const {
  if (nameOrPath.empty()) return nullptr;
  if (nameOrPath.front() == '/') nameOrPath.remove_prefix(1);
  // A plain name matches at any depth, while a path of several steps has to begin at a root.
  auto slash = nameOrPath.find('/');
  if (slash == std::string_view::npos) {
    SceneObject* found = nullptr;
    ForEachActive([&](SceneObject& o) {
      if (!found && o.name_ == nameOrPath) found = &o;
    });
    return found;
  }
  // Every step of the path goes through active objects only, so an inactive sibling that shares a
  // name does not hide an active one further on.
  return FindPath(nameOrPath, true);
}

SceneObject* SceneTree::FindPath(std::string_view path, bool activeOnly) const {
  if (SceneObject* o = FindIn(roots_, path, activeOnly)) return o;
  return FindIn(survivors_, path, activeOnly);
}

SceneObject* SceneTree::FindIn(const std::vector<ObjectPtr>& list, std::string_view path,
                               bool activeOnly) {
  if (!path.empty() && path.front() == '/') path.remove_prefix(1);
  if (path.empty()) return nullptr;
  const auto cut = path.find('/');
  const std::string_view step = path.substr(0, cut);
  // Goes on to the next sibling when a match leads nowhere: for "A/B" with two objects named A,
  // the second is tried if the first has no B. A path ending in a slash finds nothing, since its
  // last step is empty.
  for (auto& o : list) {
    if (o->name_ != step || (activeOnly && !o->activeInHierarchy_)) continue;
    if (cut == std::string_view::npos) return o.get();
    if (SceneObject* found = FindIn(o->children_, path.substr(cut + 1), activeOnly)) return found;
  }
  return nullptr;
}

SceneObject* SceneTree::FindWithTag(std::string_view tag) const {
  SceneObject* found = nullptr;
  ForEachActive([&](SceneObject& o) {
    if (!found && o.tag_ == tag) found = &o;
  });
  return found;
}

std::vector<SceneObject*> SceneTree::FindAllWithTag(std::string_view tag) const {
  std::vector<SceneObject*> out;
  ForEachActive([&](SceneObject& o) {
    if (o.tag_ == tag) out.push_back(&o);
  });
  return out;
}

// ---------------------------------------------------------------------------------------------
// The frame's passes over the tree (the world orders them)

// Entries added during the pass wait for the next one; removed ones leave holes that are skipped.
void SceneTree::RunFrameList(FrameList list, void (Component::*hook)()) {
  // The count is fixed at the start. With three entries, a component in slot 1 that the first hook
  // disables and enables again moves to slot 3, and is next called in the following pass.
  for (std::size_t i = 0, n = lists_[list].size(); i < n; ++i)
    if (Component* c = lists_[list][i]) (c->*hook)();
}

void SceneTree::RunStarts() {
  // OnStart may bring further components to life. They land in the emptied pendingStarts_, and the
  // outer loop starts them in the same call.
  while (!pendingStarts_.empty()) {
    std::vector<Component*> batch;
    batch.swap(pendingStarts_);
    for (Component* c : batch) {
      c->startQueued_ = false;
      if (c->live_ && !c->started_) {
        // Set before OnStart, so that a component switched off and on inside it is listed by
        // SetLive. The ListAdd below then finds it already there and does nothing.
        c->started_ = true;
        c->OnStart();
        if (c->live_)
          for (int l = 0; l < kFrameLists; ++l)
            if (c->hooks_ & kListHook[l]) ListAdd(FrameList(l), *c);
      }
    }
  }
}

// ---------------------------------------------------------------------------------------------
// Routines and timed calls (kept by the scheduler)

bool SceneTree::StartRoutine(Component& owner, Routine routine, const std::string& name) {
  // True means the routine was accepted, not that it is still waiting: the scheduler runs it at
  // once up to its first wait, and it may already have finished.
  if (!routine) return false;
  if (!owner.object_->activeInHierarchy_ || owner.destroyQueued_) {
    log_.Info("Routine '" + name + "' not started: object '" + owner.object_->name() +
              "' is inactive");
    return false;
  }
  scheduler_->StartRoutine(owner, std::move(routine), name);
  return true;
}

void SceneTree::StopRoutine(Component& owner, const std::string& name) {
  scheduler_->StopRoutine(owner, name);
}

void SceneTree::StopAllRoutines(Component& owner) {
  scheduler_->StopAllRoutines(owner);
}

void SceneTree::Invoke(Component& owner, const std::string& opName, double delay, double rate) {
  // The scheduler calls the operation with an empty Arg, so one that expects an argument is
  // refused here with an error. A component without registry info has no operations to find.
  const OpInfo* op = owner.info_ ? owner.info_->FindOp(opName) : nullptr;
  if (!op || op->arg != ArgKind::None) {
    log_.Error("no operation '" + opName + "' without argument on " + owner.typeName());
    return;
  }
  if (!owner.object_->activeInHierarchy_) return;  // an inactive object's calls never fire
  scheduler_->Invoke(owner, *op, delay, rate);
}

void SceneTree::CancelInvoke(Component& owner, const std::string& op) {
  scheduler_->CancelInvoke(owner, op);
}

bool SceneTree::IsInvoking(const Component& owner, const std::string& op) const {
  return scheduler_->IsInvoking(owner, op);
}

std::size_t SceneTree::pendingScheduled() const {
  return scheduler_->pending();
}

// ---------------------------------------------------------------------------------------------
// Destruction

void SceneTree::RunDestruction() {
  // Delayed requests that have come due join the ordinary queue first. A target that died in the
  // meantime yields null and is dropped.
  for (auto it = delayedDestroys_.begin(); it != delayedDestroys_.end();) {
    if (it->time <= time_.time + kTimeTolerance) {
      if (SceneObject* o = it->target.get()) Destroy(*o);
      it = delayedDestroys_.erase(it);
    } else {
      ++it;
    }
  }
  // Repeats until both queues are empty, because OnDisable and OnDestroy may queue more. These are
  // destroyed in the same call.
  while (!componentDestroyQueue_.empty() || !destroyQueue_.empty()) {
    std::vector<Component*> comps;
    comps.swap(componentDestroyQueue_);
    for (Component* c : comps) DestroyComponentNow(*c);
    // Handles replace the raw pointers because destroying one object can free another of the
    // batch. If a parent and its child are both queued, the child's handle is null once the parent
    // is gone.
    std::vector<ObjectHandle> objs;
    for (SceneObject* o : destroyQueue_) objs.push_back(o->handle());
    destroyQueue_.clear();
    for (auto& h : objs)
      if (SceneObject* o = h.get()) DestroyNow(*o);
  }
}

void SceneTree::DestroyComponentNow(Component& c) {
  ++structureVersion_;
  SceneObject& o = *c.object_;
  scheduler_->StopAllOf(c);
  if (c.live_) SetLive(c, false);
  if (c.woken_) c.OnDestroy();
  // A second stop is needed because OnDisable and OnDestroy may have scheduled new timed calls,
  // which would outlive the component.
  scheduler_->StopAllOf(c);
  ListRemoveAll(c);
  pendingStarts_.erase(std::remove(pendingStarts_.begin(), pendingStarts_.end(), &c),
                       pendingStarts_.end());
  if (c.hooks_ & hooks::kContacts) --o.contactHandlers_;
  for (auto it = o.components_.begin(); it != o.components_.end(); ++it)
    if (it->get() == &c) {
      // Frees the component, so `c` must not be used after this; its list slots and pending start
      // are cleared above for that reason.
      o.components_.erase(it);
      break;
    }
}

void SceneTree::DestroyNow(SceneObject& o) {
  ++structureVersion_;
  // Leave the hierarchy first, so the disables see the object as inactive.
  if (o.activeInHierarchy_) {
    std::vector<SceneObject*> nodes;
    Walk(o, [&](SceneObject& n) {
      if (!n.activeInHierarchy_) return false;
      nodes.push_back(&n);
      return true;
    });
    for (SceneObject* n : nodes) n->activeInHierarchy_ = false;
    for (SceneObject* n : nodes) Deactivated(*n);
  }
  // Collected afresh after the disables, and this time with the inactive objects, whose components
  // may have been woken earlier and are then owed an OnDestroy.
  std::vector<SceneObject*> all;
  Walk(o, [&](SceneObject& n) {
    all.push_back(&n);
    return true;
  });
  for (SceneObject* n : all)
    for (std::size_t i = 0; i < n->components_.size(); ++i) {
      Component* c = n->components_[i].get();
      scheduler_->StopAllOf(*c);
      if (c->woken_ && !c->destroyQueued_) {
        c->destroyQueued_ = true;
        c->OnDestroy();
      }
      scheduler_->StopAllOf(*c);
    }
  // Runs after the last hook, so hooks can still resolve handles into the subtree. Clearing the
  // anchors cuts those handles off before the memory goes.
  for (SceneObject* n : all) {
    n->destroyQueued_ = true;
    for (auto& c : n->components_) {
      ListRemoveAll(*c);
      c->anchor_->component = nullptr;
    }
    n->anchor_->object = nullptr;
  }
  // Relies on destroyQueued_ having just been set on the whole subtree.
  pendingStarts_.erase(std::remove_if(pendingStarts_.begin(), pendingStarts_.end(),
                                      [](Component* c) { return c->object_->destroyQueued_; }),
                       pendingStarts_.end());
  // A descendant may have been queued on its own, for instance by a hook above. Its raw pointer
  // has to leave the queue before the object is freed.
  destroyQueue_.erase(std::remove_if(destroyQueue_.begin(), destroyQueue_.end(),
                                     [&](SceneObject* q) {
                                       return std::find(all.begin(), all.end(), q) != all.end();
                                     }),
                      destroyQueue_.end());
  ObjectPtr self = DetachFromParent(o);
  // `self` (and the subtree) is freed here.
}

// ---------------------------------------------------------------------------------------------
// Scenes (the world's scene switch decides what loads and when; the tree swaps the objects)

void SceneTree::ClearScene() {
  // Outside a frame (start-up, tests) queued destructions may still point into the old scene.
  RunDestruction();
  // The old scene's objects are disabled and destroyed; survivors stay.
  std::vector<ObjectHandle> old;
  // DestroyNow takes each root out of roots_, which would break a loop over that list, and its
  // hooks may change the list too. The handles stand apart from both.
  for (auto& r : roots_) old.push_back(r->handle());
  for (auto& h : old)
    if (SceneObject* o = h.get()) DestroyNow(*o);
}

void SceneTree::EnterScene(std::vector<ObjectPtr> roots) {
  std::vector<SceneObject*> added;
  for (auto& r : roots) {
    added.push_back(r.get());
    AttachRoot(std::move(r));
  }
  // AttachRoot marks just the root as attached, so the descendants get the flag here.
  for (SceneObject* r : added)
    Walk(*r, [](SceneObject& n) {
      n.attached_ = true;
      return true;
    });
  // The whole new scene is active before its first wake, so lookups in a wake see every object
  // of the scene, not only those of earlier roots.
  std::vector<SceneObject*> changed;
  // activeSelf_ is tested here because MarkActive does not test it for the object it starts from.
  // One `changed` list gathers all the roots, so hooks begin after the last root is marked.
  for (SceneObject* r : added)
    if (r->activeSelf_) MarkActive(*r, true, changed);
  RunActivationHooks(changed, true);
}

}  // namespace eng
