// UI widgets, kept as state: the windowed player draws them and feeds pointer input back through
// Click, Press and Release; the headless runner calls the same operations from scripts.
#pragma once

#include <glm/glm.hpp>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"

namespace eng {

class Registry;
class SceneObject;

// A control overlay. Disabling it hides every widget under it.
class Canvas : public Component {
 public:
  int sortOrder = 0;  // higher overlays draw on top
};

// The canvas an object's widgets are drawn on: the nearest one on it or an ancestor.
Canvas* CanvasOf(const SceneObject& object);
// True when a widget on this object would be drawn: the object is active in the hierarchy, it
// lies under a canvas, and every canvas on the way up is enabled.
bool ShownOnCanvas(const SceneObject& object);

// A pixel rectangle, origin at the screen's bottom left, y up.
struct PixelRect {
  glm::vec2 min{0.0f};
  glm::vec2 max{0.0f};
  glm::vec2 size() const { return max - min; }
  glm::vec2 center() const { return (min + max) * 0.5f; }
  bool Contains(glm::vec2 p) const {
    return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y;
  }
};

// A rectangle anchored inside its parent's rectangle (the screen when no ancestor has one).
// The anchors are fractions of the parent; `size` is added to the span between them, so with
// coinciding anchors it is the plain size, and `position` moves the centre off the anchors'.
class UiRect : public Component {
 public:
  glm::vec2 anchorMin{0.5f, 0.5f};
  glm::vec2 anchorMax{0.5f, 0.5f};
  glm::vec2 position{0.0f, 0.0f};
  glm::vec2 size{100.0f, 30.0f};

  PixelRect ScreenRect(glm::vec2 screen) const;
};

class Label : public Component {
 public:
  std::string text;
  glm::vec4 color{1.0f, 1.0f, 1.0f, 1.0f};
  int fontSize = 24;

  void SetText(std::string t) { text = std::move(t); }
};

class Image : public Component {
 public:
  std::string sprite;
  glm::vec4 color{1.0f, 1.0f, 1.0f, 1.0f};
  float fillAmount = 1.0f;  // 0..1
  bool raycastTarget = true;

  void SetFillAmount(float amount);
  void SetSprite(std::string s) { sprite = std::move(s); }
  // Scene files may hold any number; the widget only ever shows 0..1.
  void OnWake() override { SetFillAmount(fillAmount); }
};

// A clickable control. Click, Press and Release fire only while the button is interactable and
// enabled on an active object, and report whether they fired.
class Button : public Component {
 public:
  bool interactable = true;
  Event onClick;
  Event onPress;    // pointer down, for hold-to-fill controls
  Event onRelease;  // pointer up

  bool Click();
  bool Press();
  bool Release();
  bool pressed() const { return pressed_; }

  // The operations called by name: the result is only for code.
  void ClickOp() { Click(); }
  void PressOp() { Press(); }
  void ReleaseOp() { Release(); }

  void OnDisable() override { pressed_ = false; }

 private:
  bool CanFire() const { return interactable && isActiveAndEnabled(); }
  bool pressed_ = false;
};

class Slider : public Component {
 public:
  float minValue = 0.0f;
  float maxValue = 1.0f;
  float value = 0.0f;
  bool wholeNumbers = false;
  Event onValueChanged;  // handlers read `value`

  // Clamps (and rounds for whole numbers); notifies only when the value changed.
  void SetValue(float v);
  float normalizedValue() const;
  // A value from the scene file is brought into range without notifying.
  void OnWake() override { value = Constrain(value); }

 private:
  float Constrain(float v) const;
};

// A scrollbar, optionally over a content object: 0 shows the content from its start, 1 scrolled
// to its end, along the bar's direction. What is drawn takes its place from `value` (the windowed
// player lays out the content's children in a row, or a column when `vertical`, clipped to the
// content's own rectangle); the value only changes through SetValue.
class Scrollbar : public Component {
 public:
  float value = 0.0f;  // 0..1
  float size = 0.2f;   // handle length as a fraction of the track, when there is no content
  Handle<SceneObject> content;  // what the bar scrolls (empty: nothing moves)
  bool vertical = false;        // scrolls from top to bottom instead of left to right
  Event onValueChanged;

  // Clamps to 0..1; notifies only when the value changed.
  void SetValue(float v);
  // How far the content moves back at the current value: the part of `contentLength` that does
  // not fit in `viewLength`, times the value (0 when it all fits).
  float Offset(float contentLength, float viewLength) const;
  void OnWake() override;
};

void RegisterUiClasses(Registry& reg);

}  // namespace eng
