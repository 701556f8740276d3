/*
 * Answers lookups of registered component classes, class variables and class operations, by name
 * or, for classes, also by type. Field and operation searches climb from a class through its
 * bases, so a derived entry hides a base entry of the same name. Worlds report their making and
 * going here, which runs the world hooks and puts class variables back to their launch values.
 */
#include "engine/core/Registry.h"

#include "engine/core/SceneObject.h"

namespace eng {

const char* ArgKindName(ArgKind kind) {
  switch (kind) {
    case ArgKind::None:
      return "no argument";
    case ArgKind::Bool:
      return "a bool";
    case ArgKind::Int:
      return "an int";
    case ArgKind::Float:
      return "a float";
    case ArgKind::String:
      return "a string";
    case ArgKind::Object:
      return "an object";
  }
  return "?";
}

Arg ParseArg(ArgKind kind, const Node& node, CodecContext& ctx) {
  switch (kind) {
    case ArgKind::None:
      if (!node.IsNull()) throw ParseError("the operation takes no argument");
      return {};
    case ArgKind::Bool: {
      bool v = false;
      Codec<bool>::Parse(node, v, ctx);
      return v;
    }
    case ArgKind::Int: {
      int v = 0;
      Codec<int>::Parse(node, v, ctx);
      return v;
    }
    case ArgKind::Float: {
      float v = 0;
      Codec<float>::Parse(node, v, ctx);
      return v;
    }
    case ArgKind::String: {
      std::string v;
      Codec<std::string>::Parse(node, v, ctx);
      return v;
    }
    case ArgKind::Object: {
      ObjectHandle h;
      Codec<ObjectHandle>::Parse(node, h, ctx);
      return h;
    }
  }
  return {};
}

// The pointer leads into a class's `fields` vector, so registering another field in that class may
// invalidate it.
const FieldInfo* ClassInfo::FindField(const std::string& n) const {
  for (const ClassInfo* c = this; c; c = c->base)
    for (auto& f : c->fields)
      if (f.name == n) return &f;
  return nullptr;
}

std::vector<const FieldInfo*> ClassInfo::AllFields() const {
  std::vector<const FieldInfo*> out;
  // A field is kept only if a lookup by its name finds this very entry. With A and B in the class
  // and B and C in its base, the result is A, B, C; the base's B fails the address test.
  for (const ClassInfo* c = this; c; c = c->base)
    for (const FieldInfo& f : c->fields)
      if (FindField(f.name) == &f) out.push_back(&f);
  return out;
}

const OpInfo* ClassInfo::FindOp(const std::string& n) const {
  for (const ClassInfo* c = this; c; c = c->base)
    for (auto& o : c->ops)
      if (o.name == n) return &o;
  return nullptr;
}

bool ClassInfo::IsA(const ClassInfo& other) const {
  for (const ClassInfo* c = this; c; c = c->base)
    if (c == &other) return true;
  return false;
}

Registry::Registry() {
  Class<Component>("Component").Op("SetEnabled", &Component::SetEnabled);
}

// A taken name throws before anything is stored. The maps and `base` links hold raw pointers,
// which stay valid as `classes_` grows because each ClassInfo has its own heap allocation.
ClassInfo& Registry::Add(std::unique_ptr<ClassInfo> info) {
  if (byName_.count(info->name)) throw std::logic_error("class registered twice: " + info->name);
  ClassInfo& ref = *info;
  byName_[ref.name] = &ref;
  byType_[ref.type] = &ref;
  classes_.push_back(std::move(info));
  return ref;
}

const ClassInfo* Registry::Find(const std::string& name) const {
  auto it = byName_.find(name);
  return it == byName_.end() ? nullptr : it->second;
}

const ClassInfo* Registry::Find(std::type_index type) const {
  auto it = byType_.find(type);
  return it == byType_.end() ? nullptr : it->second;
}

// A second variable of the same name replaces the first, where Add would throw.
void Registry::AddStatic(StaticInfo info) {
  std::string name = info.name;
  statics_[name] = std::move(info);
}

const StaticInfo* Registry::FindStatic(const std::string& n) const {
  auto it = statics_.find(n);
  return it == statics_.end() ? nullptr : &it->second;
}

void Registry::ResetClassState() const {
  for (const auto& reset : resets_) reset();
}

void Registry::OnWorld(std::function<void(World&)> made, std::function<void(World&)> gone) {
  worldHooks_.emplace_back(std::move(made), std::move(gone));
}

void Registry::WorldMade(World& world) {
  ++liveWorlds_;
  // Resetting before the hooks run lets them start from launch values, and keeps what they set.
  ResetClassState();
  for (const auto& [made, gone] : worldHooks_)
    if (made) made(world);
}

void Registry::WorldGone(World& world) {
  // Hooks unbind in reverse order, so a later one goes before those it may build on.
  for (auto it = worldHooks_.rbegin(); it != worldHooks_.rend(); ++it)
    if (it->second) it->second(world);
  // With two worlds alive, the first to go leaves 1 and resets nothing; the second reaches 0 and
  // resets.
  if (--liveWorlds_ == 0) ResetClassState();
}

void Registry::AddClassOp(ClassOpInfo info) {
  std::string name = info.name;
  classOps_[name] = std::move(info);
}

const ClassOpInfo* Registry::FindClassOp(const std::string& n) const {
  auto it = classOps_.find(n);
  return it == classOps_.end() ? nullptr : &it->second;
}

std::vector<std::string> Registry::StaticNames() const {
  std::vector<std::string> out;
  for (auto& [n, _] : statics_) out.push_back(n);
  return out;
}

}  // namespace eng
