// SceneObject: a named node of the scene tree with a tag, an own active flag, a transform and
// components. A parent owns its children; the world owns the roots. Game code refers to objects
// through handles, never raw pointers kept across frames.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Transform.h"

namespace eng {

class SceneTree;
class World;
class SceneObject;

// Scene objects are owned through this pointer; the world's pool made them.
using ObjectPtr = std::unique_ptr<SceneObject, PoolDelete<SceneObject>>;

// Lets the scene loader build detached objects before the world adopts them.
struct SceneStaging {
  static void Adopt(SceneObject& parent, ObjectPtr child);
  static void SetActiveSelf(SceneObject& o, bool active);
  static void SetEnabledFlag(Component& c, bool enabled);
};

class SceneObject {
 public:
  SceneObject(SceneTree& tree, std::string name);
  ~SceneObject();
  SceneObject(const SceneObject&) = delete;
  SceneObject& operator=(const SceneObject&) = delete;

  World& world() const { return world_; }
  SceneTree& tree() const { return tree_; }
  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }

  SceneObject* parent() const { return parent_; }
  std::size_t childCount() const { return children_.size(); }
  SceneObject* child(std::size_t i) const {
    return i < children_.size() ? children_[i].get() : nullptr;
  }
  const std::vector<ObjectPtr>& children() const { return children_; }
  // Moves this object under a new parent (nullptr: a root of the active scene).
  void SetParent(SceneObject* parent, bool keepWorldPosition = true);
  // A direct child by name, or a descendant by "A/B" path; sees inactive objects too.
  SceneObject* FindChild(std::string_view path) const;
  // Path from the scene root: "Root/Child/Grandchild".
  std::string path() const;

  const std::vector<ComponentPtr>& components() const { return components_; }
  template <class T>
  T* GetComponent() const {
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyQueued_) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyQueued_) out.push_back(t);
    return out;
  }
  // Depth-first over this object and its descendants.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

  template <class T, class... Args>
  T& AddComponent(Args&&... args);
  // Adds an already-made component (used by the scene loader); wakes it if the object is active.
  Component& AddComponent(ComponentPtr component, const ClassInfo* info, std::uint8_t hooks);
  Component& AddComponent(std::unique_ptr<Component> component, const ClassInfo* info,
                          std::uint8_t hooks);

  ObjectHandle handle() const { return ObjectHandle(anchor_); }
  bool destroyQueued() const { return destroyQueued_; }
  bool survivesSceneLoads() const { return persistent_; }
  bool hasContactHandlers() const { return contactHandlers_ != 0; }

 private:
  friend class SceneTree;
  friend struct SceneStaging;

  // What every frame and physics step reads comes first, to share a cache line.
  SceneTree& tree_;
  World& world_;
  SceneObject* parent_ = nullptr;
  Transform transform_;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  bool attached_ = false;  // part of the live world (false while a scene is being built)
  bool destroyQueued_ = false;
  bool persistent_ = false;
  std::uint16_t contactHandlers_ = 0;  // components with trigger or collision handlers
  std::vector<ComponentPtr> components_;
  std::vector<ObjectPtr> children_;
  std::string name_;
  std::string tag_ = "Untagged";
  std::shared_ptr<Anchor> anchor_;
};

template <class T>
T* Component::GetComponent() const {
  return object_->GetComponent<T>();
}

template <class T>
T* SceneObject::GetComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy_ && attached_) return nullptr;
  if (auto* t = GetComponent<T>()) return t;
  for (auto& c : children_)
    if (includeInactive || c->activeSelf_)
      if (auto* t = c->GetComponentInChildren<T>(includeInactive)) return t;
  return nullptr;
}

template <class T>
std::vector<T*> SceneObject::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  if (!includeInactive && !activeInHierarchy_ && attached_) return out;
  auto mine = GetComponents<T>();
  out.insert(out.end(), mine.begin(), mine.end());
  for (auto& c : children_)
    if (includeInactive || c->activeSelf_) {
      auto sub = c->GetComponentsInChildren<T>(includeInactive);
      out.insert(out.end(), sub.begin(), sub.end());
    }
  return out;
}

}  // namespace eng
