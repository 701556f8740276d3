/*
 * Connects a component to the scene around it. Requests go through object_, either to the object
 * itself or on to its SceneTree, which is handed the routines and timed calls. Apart from the
 * destructor, typeName and SetEnabled, the methods dereference object_ unchecked, so they need an
 * attached component.
 */
#include "engine/core/Component.h"

#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/core/SceneTree.h"

namespace eng {

Component::~Component() {
  // Handles share this anchor, so clearing the pointer makes those still held read as empty.
  if (anchor_) anchor_->component = nullptr;
}

World& Component::world() const {
  return object_->world();
}
Transform& Component::transform() const {
  return object_->transform();
}
Log& Component::log() const {
  return object_->tree().log();
}
const std::string& Component::name() const {
  return object_->name();
}
std::string Component::typeName() const {
  return info_ ? info_->name : "Component";
}
std::string Component::Where() const {
  return typeName() + " on '" + object_->path() + "'";
}

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // The flag is stored first, so the tree sees the new state; an unattached component just keeps
  // the flag.
  if (object_) object_->tree().ComponentEnabledChanged(*this);
}

bool Component::StartRoutine(Routine routine, const std::string& name) {
  return object_->tree().StartRoutine(*this, std::move(routine), name);
}

bool Component::StartRoutine(const std::string& name) {
  const OpInfo* op = info_ ? info_->FindOp(name) : nullptr;
  if (!op || !op->routine) {
    log().Error("no routine '" + name + "' on " + typeName());
    return false;
  }
  if (!object_->activeInHierarchy()) {
    log().Info("Routine '" + name + "' not started: object '" + object_->name() + "' is inactive");
    return false;
  }
  // True means the operation was called; its outcome is not read back.
  op->call(*this, Arg{});
  return true;
}

void Component::StopRoutine(const std::string& name) {
  object_->tree().StopRoutine(*this, name);
}
void Component::StopAllRoutines() {
  object_->tree().StopAllRoutines(*this);
}
void Component::Invoke(const std::string& op, double delay) {
  object_->tree().Invoke(*this, op, delay, 0.0);
}
void Component::InvokeRepeating(const std::string& op, double delay, double rate) {
  // A rate of -2 becomes 0.0, the same request as Invoke.
  object_->tree().Invoke(*this, op, delay, rate > 0 ? rate : 0.0);
}
void Component::CancelInvoke(const std::string& op) {
  object_->tree().CancelInvoke(*this, op);
}
void Component::CancelInvoke() {
  object_->tree().CancelInvoke(*this, {});
}
bool Component::IsInvoking(const std::string& op) const {
  return object_->tree().IsInvoking(*this, op);
}

}  // namespace eng
