#include "player/window/RenderBudget.h"

#include <algorithm>

namespace window {

namespace {
constexpr int kDownAfter = 30;  // frames of a long average before a step down
constexpr int kWorldUpAfter = 120;
constexpr double kLong = 1.3;   // an average frame over 1.3 steps is long,
constexpr double kShort = 1.1;  // under 1.1 short
}  // namespace

void RenderBudget::SetDensity(float top, float floor) {
  floor = std::min(floor, top);
  if (top == top_ && floor == floor_) return;
  top_ = top;
  floor_ = floor;
  density_ = density_ == 0.0f ? top_ : std::clamp(density_, floor_, top_);
}

void RenderBudget::Frame(double seconds, double step) {
  average_ = average_ * 0.9 + std::min(seconds, 0.25) * 0.1;
  ++since_;
  if (average_ > kLong * step && since_ > kDownAfter) {
    if (world_ > kWorldFloor) {
      world_ = std::max(kWorldFloor, world_ * 0.9f);
    } else if (density_ > floor_) {
      density_ = std::max(floor_, density_ - kDensityStep);
      if (rose_) upAfter_ *= 2;  // the step up did not hold
    } else {
      return;
    }
    rose_ = false;
    since_ = 0;
  } else if (average_ < kShort * step) {
    if (density_ < top_ && since_ > upAfter_) {
      density_ = std::min(top_, density_ + kDensityStep);
      rose_ = true;
    } else if (density_ >= top_ && world_ < 1.0f && since_ > kWorldUpAfter) {
      world_ = std::min(1.0f, world_ * 1.1f);
      rose_ = false;
    } else {
      return;
    }
    since_ = 0;
  }
}

}  // namespace window
