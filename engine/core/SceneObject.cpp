/*
 * Keeps a scene object's place in the tree, its active flag and its components consistent, leaving
 * the tree to spread active changes and take in new components. Shared anchors point back at the
 * object and its components.
 */
#include "engine/core/SceneObject.h"

#include "engine/core/SceneTree.h"

namespace eng {

SceneObject::SceneObject(SceneTree& tree, std::string name)
    : tree_(tree),
      world_(tree.world()),
      transform_(*this),
      name_(std::move(name)),
      anchor_(std::make_shared<Anchor>()) {
  anchor_->object = this;
}

SceneObject::~SceneObject() {
  // Anchors can outlive the object, so their holders then read null. This runs before the members
  // are destroyed, while `components_` can still be walked.
  anchor_->object = nullptr;
  for (auto& c : components_) c->anchor_->component = nullptr;
}

void SceneObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  // A detached object only records the flag.
  if (attached_) tree_.PropagateActive(*this);
}

void SceneObject::SetParent(SceneObject* parent, bool keepWorldPosition) {
  if (parent == parent_) return;
  for (SceneObject* p = parent; p; p = p->parent_)
    if (p == this) return;  // would make a cycle
  // Read before detaching, as the change of parent would alter the result.
  glm::vec3 pos = transform_.position();
  glm::quat rot = transform_.rotation();
  ObjectPtr self = tree_.DetachFromParent(*this);
  if (!self) return;
  parent_ = parent;
  bool wasAttached = attached_;
  if (parent) {
    parent->children_.push_back(std::move(self));
  } else {
    tree_.AttachRoot(std::move(self));
  }
  if (keepWorldPosition) {
    transform_.SetPosition(pos);
    transform_.SetRotation(rot);
  }
  if (wasAttached) tree_.PropagateActive(*this);
}

SceneObject* SceneObject::FindChild(std::string_view path) const {
  const SceneObject* at = this;
  // For "A/B" the first pass finds A and leaves "B", the second finds B and ends. The first match
  // among equal names wins, and an empty path gives null.
  while (!path.empty()) {
    auto slash = path.find('/');
    std::string_view seg = path.substr(0, slash);
    const SceneObject* next = nullptr;
    for (auto& c : at->children_)
      if (c->name_ == seg) {
        next = c.get();
        break;
      }
    if (!next) return nullptr;
    at = next;
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
  }
  return at == this ? nullptr : const_cast<SceneObject*>(at);
}

std::string SceneObject::path() const {
  return parent_ ? parent_->path() + "/" + name_ : name_;
}

Component& SceneObject::AddComponent(std::unique_ptr<Component> component, const ClassInfo* info,
                                     std::uint8_t hooks) {
  return AddComponent(ComponentPtr(component.release(), PoolDelete<Component>{}), info, hooks);
}

Component& SceneObject::AddComponent(ComponentPtr component, const ClassInfo* info,
                                     std::uint8_t hooks) {
  Component& c = *component;
  c.object_ = this;
  c.info_ = info;
  c.hooks_ = hooks;
  if (hooks & hooks::kContacts) ++contactHandlers_;
  c.anchor_ = std::make_shared<Anchor>();
  c.anchor_->component = &c;
  c.anchor_->object = this;
  components_.push_back(std::move(component));
  // The tree is told last, once the component has its object, hooks and anchor and is in the list.
  tree_.ComponentAdded(c);
  return c;
}

}  // namespace eng
