// UI widgets, kept as state: the windowed player draws them and feeds pointer input back through
// Click, Press and Release; the headless runner calls the same operations from scripts.
#pragma once

#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/media/Picture.h"

namespace eng {

class Registry;
class SceneObject;

// A control overlay. Disabling it hides every widget under it.
class Canvas : public Component {
 public:
  int sortOrder = 0;  // higher overlays draw on top
  // The on-screen controls of play (walking, riding, an action at hand): drawn only while no panel
  // is open and no cutscene plays, and the touch joystick shows while one is shown.
  bool controls = false;
};

// True when the object carries a canvas marked as on-screen controls and it is shown.
bool ControlsShownOn(const SceneObject& object);

// How a top-level canvas's widgets lay out: on a reference screen scaled to the window. The scale
// matches the window's width to the reference's (`match` 0), its height (1) or a blend of the two
// in between; a portrait window turns the reference (its width and height swap, and so does what
// `match` means), so the phone lays out held either way. `minScale` keeps text and controls large
// enough to read and touch on a small screen: the reference then grows to fill the window. A
// canvas without one lays out as a default one says.
class CanvasScaler : public Component {
 public:
  glm::vec2 referenceResolution{1280.0f, 720.0f};
  float match = 1.0f;
  float minScale = 0.8f;

  // Window pixels per reference pixel for a window of that size.
  float ScaleFor(glm::vec2 window) const;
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
// coinciding anchors it is the plain size. The pivot is the point of the rectangle (fractions of
// it, from its bottom left) that sits on the anchors' point of the same fractions, moved by
// `position`; with the default pivot `position` moves the centre off the anchors' centre.
// Inside a layout group only `size` counts (the length along the group, or the cell's size);
// `reserve` keeps the place of a hidden element there, so nothing moves when it shows.
class UiRect : public Component {
 public:
  glm::vec2 anchorMin{0.5f, 0.5f};
  glm::vec2 anchorMax{0.5f, 0.5f};
  glm::vec2 pivot{0.5f, 0.5f};
  glm::vec2 position{0.0f, 0.0f};
  glm::vec2 size{100.0f, 30.0f};
  bool reserve = false;
  bool ignoreLayout = false;  // placed by this rectangle even inside a layout group (an overlay)
  // Another place while the screen is taller than wide (the phone held upright).
  bool portrait = false;
  glm::vec2 portraitAnchorMin{0.5f, 0.5f};
  glm::vec2 portraitAnchorMax{0.5f, 0.5f};
  glm::vec2 portraitPosition{0.0f, 0.0f};
  glm::vec2 portraitSize{100.0f, 30.0f};

  PixelRect ScreenRect(glm::vec2 screen) const;
  // This rectangle inside a given parent rectangle; `upright`: the screen is taller than wide.
  PixelRect Place(const PixelRect& parent, bool upright = false) const;
};

// Places the shown children of its object one after another: down a column, along a row
// (`horizontal`), or in a grid of `columns` cells of `cellSize`, inside `padding` with `spacing`
// between them. A child's own UiRect gives its length along the group and, when narrower, its
// size across it (centred); without one it stretches across, and takes the length its kind of
// widget needs (in a row: a share of what is left). In a grid, a child whose UiRect is stretched
// across (anchors 0 to 1 in x) takes a whole row of its own height. Hidden children take no
// space unless their UiRect reserves it.
class LayoutGroup : public Component {
 public:
  bool horizontal = false;
  int columns = 0;  // more than 0: a grid
  glm::vec2 cellSize{160.0f, 120.0f};
  float padding = 16.0f;
  float spacing = 12.0f;
  float top = 0.0f;  // more room above the first child (for a badge drawn there by its own rect)
};

// A screen or dialog drawn as an opaque card: a rounded panel with a soft shadow and its title at
// the top. A modal panel dims the world and whatever was drawn before it, and while one is open
// the on-screen controls and world markers are hidden. Without its own UiRect it is centred,
// `width` reference pixels wide (or the screen less a margin) and as tall as its content.
class Panel : public Component {
 public:
  std::string title;
  bool modal = true;
  float width = 560.0f;
};

// Moves its object's UiRect from `from` to its scene position, and grows it from `fromScale` of
// its size to the whole, over `duration` seconds of real time after `delay` (eased out), each time
// the object is shown: a title that drops in, a sun that rises.
class UiMotion : public Component {
 public:
  glm::vec2 from{0.0f, 0.0f};  // offset from the resting position at the start
  float fromScale = 1.0f;
  float delay = 0.0f;
  float duration = 0.6f;

  void OnEnable() override;
  void OnUpdate() override;

 private:
  bool captured_ = false;
  glm::vec2 restPosition_{0.0f}, restSize_{0.0f};
  double shownAt_ = 0.0;
};

// A control that sets a graphics quality level: drawn as chosen while that level is set.
class QualityChoice : public Component {
 public:
  int level = 1;
};

// Keeps its object's label showing `format` with each "{N}" replaced by the text of the Nth
// source while that source is shown: its label's (drawn or not), or for an object without one
// the label of its first shown child; a hidden source adds nothing. So a question can name the
// item and the price other labels show, and a line can name whichever of several is chosen.
class TextFrom : public Component {
 public:
  std::string format;
  std::vector<Handle<SceneObject>> sources;

  void OnUpdate() override;
};

// Keeps its object's image showing the picture of the first shown source: the picture of the
// source's own image, or of the nearest image above it that has one (a level button's, chosen by
// its shown highlight). While no source is shown it keeps the picture it has.
class PictureFrom : public Component {
 public:
  std::vector<Handle<SceneObject>> sources;

  void OnEnable() override { OnUpdate(); }
  void OnUpdate() override;
};

// Text inside its rectangle: wrapped to its width and made smaller, down to `minFontSize`, until
// it fits. `style` "title" draws it in the display font; `icon` names an icon drawn before the
// text (a coin beside a balance).
class Label : public Component {
 public:
  std::string text;
  glm::vec4 color{1.0f, 1.0f, 1.0f, 1.0f};
  int fontSize = 24;
  int minFontSize = 14;
  std::string style;
  std::string icon;
  bool alignLeft = false;  // lines start at the rectangle's left edge, not centred
  // A rounded card fitted behind the words: they read over a bright sky, or stand as a tag.
  bool chip = false;

  void SetText(std::string t) { text = std::move(t); }
};

// A flat panel in its colour filled to `fillAmount`, an icon its sprite names, or a picture file:
// `picture` names a .png below the assets folder, drawn tinted by the colour, covering the
// rectangle (cropped evenly) or, with `preserveAspect`, whole inside it.
class Image : public Component {
 public:
  std::string sprite;
  PicturePath picture;
  bool preserveAspect = false;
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
// The key that presses a button in the window, as scene data marks it: Escape backs out (pause,
// resume, back, close, no), Space (and E) acts (an on-screen control, the next line, a skip).
enum class ButtonKey { None, Escape, Space };

template <>
struct EnumNames<ButtonKey> {
  static constexpr const char* names[] = {"None", "Escape", "Space"};
};

class Button : public Component {
 public:
  bool interactable = true;
  ButtonKey shortcut = ButtonKey::None;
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
