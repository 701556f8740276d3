#include "engine/ui/Ui.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"

namespace eng {

namespace {
// NaN counts as the low end, so no widget ever holds one.
float Clamp(float v, float lo, float hi) {
  return v >= lo ? std::min(v, hi) : lo;
}
}  // namespace

Canvas* CanvasOf(const SceneObject& object) {
  for (const SceneObject* o = &object; o; o = o->parent())
    if (auto* c = o->GetComponent<Canvas>()) return c;
  return nullptr;
}

bool ShownOnCanvas(const SceneObject& object) {
  if (!object.activeInHierarchy()) return false;
  bool underCanvas = false;
  for (const SceneObject* o = &object; o; o = o->parent())
    for (Canvas* c : o->GetComponents<Canvas>()) {
      if (!c->enabled()) return false;
      underCanvas = true;
    }
  return underCanvas;
}

PixelRect UiRect::ScreenRect(glm::vec2 screen) const {
  PixelRect parent{{0.0f, 0.0f}, screen};
  for (const SceneObject* o = object().parent(); o; o = o->parent())
    if (auto* r = o->GetComponent<UiRect>()) {
      parent = r->ScreenRect(screen);
      break;
    }
  glm::vec2 span = parent.size();
  glm::vec2 lo = parent.min + anchorMin * span;
  glm::vec2 hi = parent.min + anchorMax * span;
  glm::vec2 center = (lo + hi) * 0.5f + position;
  glm::vec2 half = (hi - lo + size) * 0.5f;
  return PixelRect{center - half, center + half};
}

void Image::SetFillAmount(float amount) {
  fillAmount = Clamp(amount, 0.0f, 1.0f);
}

bool Button::Click() {
  if (!CanFire()) return false;
  onClick.Invoke(*this, "onClick");
  return true;
}

bool Button::Press() {
  if (!CanFire()) return false;
  pressed_ = true;
  onPress.Invoke(*this, "onPress");
  return true;
}

bool Button::Release() {
  pressed_ = false;
  if (!CanFire()) return false;
  onRelease.Invoke(*this, "onRelease");
  return true;
}

float Slider::Constrain(float v) const {
  float lo = std::min(minValue, maxValue);
  float hi = std::max(minValue, maxValue);
  // Whole numbers stay inside fractional bounds: the range shrinks to the whole numbers in it.
  if (wholeNumbers && std::ceil(lo) <= std::floor(hi)) {
    lo = std::ceil(lo);
    hi = std::floor(hi);
    v = std::round(v);
  }
  return Clamp(v, lo, hi);
}

void Slider::SetValue(float v) {
  v = Constrain(v);
  if (v == value) return;
  value = v;
  onValueChanged.Invoke(*this, "onValueChanged");
}

float Slider::normalizedValue() const {
  float span = maxValue - minValue;
  return span == 0.0f ? 0.0f : Clamp((value - minValue) / span, 0.0f, 1.0f);
}

void Scrollbar::SetValue(float v) {
  v = Clamp(v, 0.0f, 1.0f);
  if (v == value) return;
  value = v;
  onValueChanged.Invoke(*this, "onValueChanged");
}

float Scrollbar::Offset(float contentLength, float viewLength) const {
  return contentLength > viewLength ? (contentLength - viewLength) * value : 0.0f;
}

void Scrollbar::OnWake() {
  value = Clamp(value, 0.0f, 1.0f);
  size = Clamp(size, 0.0f, 1.0f);
}

}  // namespace eng
