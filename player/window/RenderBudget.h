// What the page draws within its frame budget: the share of the canvas's resolution the world
// is drawn at, and the canvas's device pixels a page pixel. While frames run long the world's
// share drops first (a tenth at a time, down to half); once it is at its floor, the canvas's
// density drops a step at a time to its own floor, so the UI loses sharpness only when the world
// alone cannot make the frames. Short frames bring them back in the other order: the density,
// then the world. Each density step that frames ran long at again waits twice as long before it
// is tried once more, so a budget at its edge settles instead of resizing the canvas over and
// over.
#pragma once

namespace window {

class RenderBudget {
 public:
  static constexpr float kWorldFloor = 0.5f;
  static constexpr float kDensityStep = 0.25f;

  // The canvas's density: `top` what the screen asks for (already capped), `floor` the lowest
  // it may go for the frame budget (never above `top`). The first call starts at `top`.
  void SetDensity(float top, float floor);

  // After each drawn frame: the real seconds since the one before, and the simulation's step.
  void Frame(double seconds, double step);

  float world() const { return world_; }
  float density() const { return density_; }

 private:
  float world_ = 1.0f;
  float top_ = 0.0f, floor_ = 0.0f, density_ = 0.0f;  // 0: not set yet
  double average_ = 0.0;
  int since_ = 0;      // frames since the last change
  int upAfter_ = 120;  // short frames before the density steps up again
  bool rose_ = false;  // the last change raised the density
};

}  // namespace window
