// Input state: named axes, pointer buttons and keys. Front ends (the windowed player, playtest
// scripts, touch-control stand-ins) write it; behaviours read it. Edges ("down this frame") are
// latched at the frame's input phase.
#pragma once

#include <glm/glm.hpp>
#include <map>
#include <set>
#include <string>

namespace eng {

// Key names the front ends write and behaviours read.
namespace keys {
inline constexpr const char* LeftAlt = "LeftAlt";
inline constexpr const char* LeftControl = "LeftControl";
}  // namespace keys

class Input {
 public:
  float GetAxis(const std::string& name) const;
  // Stick and key axes hold -1..1 and are clamped to it; the pointer's axes ("Mouse X",
  // "Mouse Y", "Mouse ScrollWheel") are movements and keep their size, so a fast drag turns
  // faster than a slow one.
  void SetAxis(const std::string& name, float value);
  // A movement on an axis of any name, never clamped (the touch pad's axes may be renamed).
  void SetDelta(const std::string& name, float value) { axes_[name] = value; }
  static bool IsDeltaAxis(const std::string& name);

  bool GetKey(const std::string& key) const { return held_.count(key) != 0; }
  bool GetKeyDown(const std::string& key) const { return down_.count(key) != 0; }
  bool GetKeyUp(const std::string& key) const { return up_.count(key) != 0; }
  void SetKey(const std::string& key, bool down);

  // Pointer buttons are keys named "pointer0", "pointer1", ...
  bool GetPointerButton(int b) const { return GetKey(PointerKey(b)); }
  bool GetPointerButtonDown(int b) const { return GetKeyDown(PointerKey(b)); }
  bool GetPointerButtonUp(int b) const { return GetKeyUp(PointerKey(b)); }
  void SetPointerButton(int b, bool down) { SetKey(PointerKey(b), down); }
  glm::vec2 pointerPosition() const { return pointer_; }
  void SetPointerPosition(glm::vec2 p) { pointer_ = p; }

  void BeginFrame();
  const std::map<std::string, float>& axes() const { return axes_; }

 private:
  static std::string PointerKey(int b) { return "pointer" + std::to_string(b); }
  std::map<std::string, float> axes_;
  std::set<std::string> held_, down_, up_, pendingDown_, pendingUp_;
  glm::vec2 pointer_{0.0f};
};

}  // namespace eng
