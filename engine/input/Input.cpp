/*
 * Keeps axis values and key states by name; key edges collect in pending sets as SetKey is called
 * and become readable once BeginFrame swaps them in.
 */
#include "engine/input/Input.h"

#include <algorithm>

namespace eng {

float Input::GetAxis(const std::string& name) const {
  auto it = axes_.find(name);
  return it == axes_.end() ? 0.0f : it->second;
}

bool Input::IsDeltaAxis(const std::string& name) {
  return name == "Mouse X" || name == "Mouse Y" || name == "Mouse ScrollWheel";
}

void Input::SetAxis(const std::string& name, float value) {
  axes_[name] = IsDeltaAxis(name) ? value : std::clamp(value, -1.0f, 1.0f);
}

void Input::SetKey(const std::string& key, bool down) {
  // Repeating the current state makes no new edge, so a key reported down twice gives one press.
  if (down == GetKey(key)) return;
  if (down) {
    held_.insert(key);
    pendingDown_.insert(key);
  } else {
    held_.erase(key);
    pendingUp_.insert(key);
  }
}

void Input::BeginFrame() {
  down_.swap(pendingDown_);
  up_.swap(pendingUp_);
  pendingDown_.clear();
  pendingUp_.clear();
}

}  // namespace eng
