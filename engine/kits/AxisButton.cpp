/*
 * Ties a Button's press and release to one input axis, with held_ recording whether this control
 * currently drives it.
 */
#include "engine/kits/AxisButton.h"

#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Ui.h"
#include "engine/world/World.h"

namespace eng {

void AxisButton::OnWake() {
  Button* button = GetComponent<Button>();
  if (!button) {
    log().Error(Where() + " needs a Button on the same object");
    return;
  }
  // The button may outlive this component; the handle reads empty then.
  Handle<AxisButton> self = HandleAs<AxisButton>();
  button->onPress.AddListener([self] {
    if (self) self->Hold();
  });
  button->onRelease.AddListener([self] {
    if (self) self->Let();
  });
}

void AxisButton::Hold() {
  held_ = true;
  world().input().SetAxis(axis, value);
}

void AxisButton::Let() {
  // Without a hold of its own the control leaves the axis alone, so disabling an unpressed one
  // cannot zero a value another writer set.
  if (!held_) return;
  held_ = false;
  world().input().SetAxis(axis, 0.0f);
}

void AxisButton::OnDisable() {
  Let();
}

}  // namespace eng
