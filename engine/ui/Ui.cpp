/*
 * Works out where widgets sit, whether they are shown, and how controls answer input. Visibility
 * and placement are computed on demand by walking up the parent chain, with nothing cached.
 * Button, Slider and Scrollbar change their own state first and then invoke an event, so handlers
 * see the new state. UiMotion, TextFrom and PictureFrom instead rewrite a sibling component on the
 * same object at each update, and do nothing when that sibling is absent.
 */
#include "engine/ui/Ui.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/world/World.h"

namespace eng {

namespace {
// NaN counts as the low end, so no widget ever holds one.
float Clamp(float v, float lo, float hi) {
  // Comparisons with NaN are false, so this test sends it to `lo`; asking `v < lo` instead would
  // let it through.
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
      // The walk goes on past the nearest canvas, since a disabled one further up hides the object
      // too.
      if (!c->enabled()) return false;
      underCanvas = true;
    }
  return underCanvas;
}

bool ControlsShownOn(const SceneObject& object) {
  const Canvas* c = object.GetComponent<Canvas>();
  return c && c->controls && ShownOnCanvas(object);
}

float CanvasScaler::ScaleFor(glm::vec2 window) const {
  // Sizes below 1 are raised to 1, here and for the window, so the division and the logarithms
  // stay finite.
  glm::vec2 reference = glm::max(referenceResolution, glm::vec2(1.0f));
  float weight = Clamp(match, 0.0f, 1.0f);
  // With the defaults, a 720 by 1280 window gets reference 720 by 1280 and weight 0, so its width
  // decides and the scale is 1. A square window is not turned.
  if (window.y > window.x) {
    reference = {reference.y, reference.x};
    weight = 1.0f - weight;
  }
  const glm::vec2 ratio = glm::max(window, glm::vec2(1.0f)) / reference;
  // Blended in log space, so halfway between twice and half is one.
  const float scale = std::exp(std::log(ratio.x) * (1.0f - weight) + std::log(ratio.y) * weight);
  // With the defaults, a 640 by 360 window gives 0.5, which is raised to 0.8.
  return std::max(scale, std::max(minScale, 0.05f));
}

PixelRect UiRect::ScreenRect(glm::vec2 screen) const {
  PixelRect parent{{0.0f, 0.0f}, screen};
  for (const SceneObject* o = object().parent(); o; o = o->parent())
    if (auto* r = o->GetComponent<UiRect>()) {
      // The recursion has already resolved the ancestors above this one, so the walk stops at the
      // nearest rectangle.
      parent = r->ScreenRect(screen);
      break;
    }
  return Place(parent);
}

// With default fields in a 1280 by 720 parent at the origin, both anchors land on (640, 360), the
// extent is (100, 30), and the result runs from (590, 345) to (690, 375).
PixelRect UiRect::Place(const PixelRect& parent, bool upright) const {
  const bool turned = upright && portrait;
  const glm::vec2 span = parent.size();
  const glm::vec2 lo = parent.min + (turned ? portraitAnchorMin : anchorMin) * span;
  const glm::vec2 hi = parent.min + (turned ? portraitAnchorMax : anchorMax) * span;
  const glm::vec2 extent = hi - lo + (turned ? portraitSize : size);
  const glm::vec2 at = lo + (hi - lo) * pivot + (turned ? portraitPosition : position);
  const glm::vec2 min = at - extent * pivot;
  return PixelRect{min, min + extent};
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
  // Cleared before the check, so a button made non-interactable while held does not stay pressed;
  // it just fires no event.
  pressed_ = false;
  if (!CanFire()) return false;
  onRelease.Invoke(*this, "onRelease");
  return true;
}

// Bounds may come in either order. With whole numbers, 0.5..3.5 shrinks to 1..3, so 3.6 rounds to
// 4 and ends at 3. Bounds such as 0.2..0.8 hold no whole number, so rounding is skipped and the
// value is only clamped.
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

// Reversed bounds work, as both signs flip: from 10 to 0, a value of 2.5 gives -7.5 / -10 = 0.75.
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

// Content of 1000 in a view of 400 at value 0.5 moves back by 300.
float Scrollbar::Offset(float contentLength, float viewLength) const {
  return contentLength > viewLength ? (contentLength - viewLength) * value : 0.0f;
}

void Scrollbar::OnWake() {
  value = Clamp(value, 0.0f, 1.0f);
  size = Clamp(size, 0.0f, 1.0f);
}

void UiMotion::OnEnable() {
  auto* rect = object().GetComponent<UiRect>();
  if (!rect) return;
  // Captured only once: OnUpdate overwrites the rectangle, so capturing again on a later show
  // could take a half-moved position as the resting one.
  if (!captured_) {
    restPosition_ = rect->position;
    restSize_ = rect->size;
    captured_ = true;
  }
  shownAt_ = world().time().unscaledTime;
  OnUpdate();
}

void UiMotion::OnUpdate() {
  auto* rect = object().GetComponent<UiRect>();
  if (!rect || !captured_) return;
  // Negative during the delay, which clamps `u` to 0 and holds the starting pose.
  const double since = world().time().unscaledTime - shownAt_ - delay;
  float u = duration > 0.0f ? static_cast<float>(since / duration) : 1.0f;
  u = Clamp(u, 0.0f, 1.0f);
  // Cubic ease-out: halfway through, `eased` is 0.875, so an eighth of the offset is left.
  const float eased = 1.0f - (1.0f - u) * (1.0f - u) * (1.0f - u);
  rect->position = restPosition_ + from * (1.0f - eased);
  rect->size = restSize_ * (fromScale + (1.0f - fromScale) * eased);
}

namespace {
// The object's own label wins. Otherwise only direct children are searched, skipping those
// switched off themselves.
const Label* ShownLabel(const SceneObject& o) {
  if (auto* l = o.GetComponent<Label>()) return l;
  for (const auto& c : o.children())
    if (c->activeSelf())
      if (auto* l = c->GetComponent<Label>()) return l;
  return nullptr;
}
}  // namespace

void TextFrom::OnUpdate() {
  Label* own = object().GetComponent<Label>();
  if (!own) return;
  std::string out;
  for (std::size_t i = 0; i < format.size(); ++i) {
    const std::size_t close = format.find('}', i);
    // Accepts one or two digits, {0} to {99}, which also keeps stoul from overflowing. Other
    // braces are copied as plain text.
    if (format[i] == '{' && close != std::string::npos && close > i + 1 && close - i <= 3 &&
        std::all_of(format.begin() + static_cast<long>(i) + 1,
                    format.begin() + static_cast<long>(close),
                    [](char c) { return c >= '0' && c <= '9'; })) {
      const std::size_t n = std::stoul(format.substr(i + 1, close - i - 1));
      // An index past the sources, or an empty or hidden source, adds nothing, yet the placeholder
      // is still consumed.
      if (n < sources.size() && sources[n] && sources[n]->activeInHierarchy())
        if (const Label* l = ShownLabel(*sources[n])) out += l->text;
      i = close;
      continue;
    }
    out += format[i];
  }
  if (own->text != out) own->text = std::move(out);
}

void PictureFrom::OnUpdate() {
  Image* own = object().GetComponent<Image>();
  if (!own) return;
  for (const Handle<SceneObject>& source : sources) {
    // A shown source with no picture on itself or above it does not end the search; the next
    // source is tried.
    if (!source || !source->activeInHierarchy()) continue;
    for (const SceneObject* o = source.get(); o; o = o->parent()) {
      const Image* image = o->GetComponent<Image>();
      if (!image || image->picture.value.empty()) continue;
      if (own->picture.value != image->picture.value) own->picture = image->picture;
      return;
    }
  }
}

}  // namespace eng
