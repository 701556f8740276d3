/*
 * Turns dragging with pointer 0 into movements on two axes, using dragging_ and last_ to measure
 * from the previous frame.
 */
#include "engine/kits/TouchPad.h"

#include "engine/input/Input.h"
#include "engine/world/World.h"

namespace eng {

void TouchPad::OnUpdate() {
  Input& in = world().input();
  const glm::vec2 p = in.pointerPosition();
  if (!in.GetPointerButton(0)) {
    // The axes keep their last value until written, so they are zeroed once when the drag ends.
    if (dragging_) OnDisable();
    return;
  }
  // The first frame of a press counts as no movement, since last_ may still hold where an earlier
  // drag ended.
  const glm::vec2 d = dragging_ ? p - last_ : glm::vec2(0.0f);
  dragging_ = true;
  last_ = p;
  // Screen y grows downwards; dragging up looks up.
  in.SetDelta(xAxis, d.x * sensitivity);
  in.SetDelta(yAxis, -d.y * sensitivity);
}

void TouchPad::OnDisable() {
  if (!dragging_) return;
  dragging_ = false;
  world().input().SetDelta(xAxis, 0.0f);
  world().input().SetDelta(yAxis, 0.0f);
}

}  // namespace eng
