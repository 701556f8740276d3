// What the two orbit cameras share: a camera circling a target under drag and zoom input, and
// turning slowly by itself when left idle. Every step counts the fixed 0.02 in place of the
// frame time, so the motion follows the frame rate. The two cameras differ only in the hooks.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace eng {
class Input;
}

namespace game {

class OrbitCameraBase : public eng::Component {
 public:
  static constexpr float kStep = 0.02f;

  eng::ObjectHandle target;  // the point circled; made when missing
  glm::vec3 targetOffset{0.0f};
  float distance = 5.0f;
  float maxDistance = 20.0f;
  float minDistance = 0.6f;
  float xSpeed = 200.0f;
  float ySpeed = 200.0f;
  int yMinLimit = -80;
  int yMaxLimit = 80;
  int zoomRate = 40;
  float zoomDampening = 5.0f;
  float autoRotate = 1.0f;  // idle seconds before the idle turn; 0 or less disables it
  float xDeg = 0.0f, yDeg = 0.0f;
  float currentDistance = 0.0f, desiredDistance = 0.0f;
  glm::quat currentRotation{1, 0, 0, 0}, desiredRotation{1, 0, 0, 0}, rotation{1, 0, 0, 0};
  glm::vec3 position{0.0f};
  float idleTimer = 0.0f;
  float idleSmooth = 0.0f;

  void Init();

  void OnStart() override;
  void OnEnable() override;
  void OnAfterUpdate() override;

  static float ClampAngle(float angle, float min, float max);

 protected:
  // The whole frame step is skipped this frame.
  virtual bool SkipFrame(const eng::Input&) const { return false; }
  // Raises idleSmooth by one step of its ramp.
  virtual void RaiseIdle() = 0;
  // +1 turns xDeg up while idle, -1 down.
  virtual float IdleDirection() const = 0;

 private:
  void Aim(float factor);
  void Place();
  bool started_ = false;
};

}  // namespace game
