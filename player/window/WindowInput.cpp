/*
 * Turns SDL events into game input, widget operations and view changes, and writes the game-facing
 * ones to the recorder. Each pointer that goes down gets an entry saying what it grabbed; moves
 * and the release are then handled by that entry, not by what lies under the pointer at the time.
 * Widgets are found in the painter's last drawn list, so hits and track positions match what was
 * on screen. Keys and the joystick only store state while events are read, and the axes are worked
 * out from it once at the end of Events.
 */
#include "player/window/WindowInput.h"

#include <algorithm>
#include <cmath>

#include "engine/input/Input.h"
#include "engine/ui/Ui.h"
#include "engine/world/World.h"
#include "player/runner/StepLine.h"
#include "player/window/Inspector.h"
#include "player/window/Recorder.h"
#include "player/window/SceneRenderer.h"
#include "player/window/Synth.h"
#include "player/window/UiPainter.h"

namespace window {

namespace {
// SDL's key name in lower case, so the Left arrow becomes "left". SDL gives an empty name for a
// key it has none for, and Key then passes nothing to the game.
std::string KeyName(SDL_Keycode key) {
  std::string name = SDL_GetKeyName(key);
  std::transform(name.begin(), name.end(), name.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return name;
}
}  // namespace

bool ControlsShown(eng::World& world, const UiPainter& painter) {
  bool shown = false;
  world.ForEachActive([&](eng::SceneObject& o) {
    if (!shown && eng::ControlsShownOn(o)) shown = true;
  });
  return shown && painter.controlsUsable();
}

void WindowInput::Record(std::string_view step, const std::vector<std::string>& words) {
  recorder_.Step(frame_, step, words);
}

// Clicks and records only if the button is shown and accepts the click. The path is read first, so
// the record needs nothing from the object once the click has had its effects.
bool WindowInput::ClickButton(eng::SceneObject& o) {
  auto* b = o.GetComponent<eng::Button>();
  if (!b || !eng::ShownOnCanvas(o)) return false;
  const std::string path = o.path();
  if (!b->Click()) return false;
  Record("click", {path});
  return true;
}

// Clicks the top-most usable button drawn that the scene marks for the key.
void WindowInput::Shortcut(eng::ButtonKey key) {
  // Walks the drawn list backwards, since what was drawn last lies on top. A button that refuses
  // the click does not end the search; the next one below gets its turn.
  const auto& drawn = painter_.drawn();
  for (auto it = drawn.rbegin(); it != drawn.rend(); ++it) {
    if (it->kind != WidgetKind::Button || !it->object) continue;
    auto* b = it->object->GetComponent<eng::Button>();
    if (!b || !b->interactable || b->shortcut != key) continue;
    if (ClickButton(*it->object)) return;
  }
}

void WindowInput::Key(eng::World& world, SDL_Keycode key, bool down) {
  // Kept by key code even when the key has no name, because UpdateAxes reads this map and not the
  // names.
  keys_[key] = down;
  const std::string name = KeyName(key);
  if (!name.empty()) {
    world.input().SetKey(name, down);
    Record("key", {name, down ? "down" : "up"});
  }
  if (!down) return;
  if (key == SDLK_SPACE || key == SDLK_e) Shortcut(eng::ButtonKey::Space);
  if (key == SDLK_ESCAPE) Shortcut(eng::ButtonKey::Escape);
  if (key == SDLK_F12) shotRequested_ = true;
}

// Opposite keys cancel out, and the stick adds to the keys before the clamp: D held with the stick
// at 0.5 gives 1.5, cut to 1.
void WindowInput::UpdateAxes(eng::World& world) {
  auto held = [&](std::initializer_list<SDL_Keycode> ks) {
    for (SDL_Keycode k : ks)
      if (keys_[k]) return 1.0f;
    return 0.0f;
  };
  std::map<std::string, float> want;
  want["Horizontal"] = held({SDLK_d, SDLK_RIGHT}) - held({SDLK_a, SDLK_LEFT});
  want["Vertical"] = held({SDLK_w, SDLK_UP}) - held({SDLK_s, SDLK_DOWN});
  want["Lift"] = held({SDLK_r, SDLK_PAGEUP}) - held({SDLK_f, SDLK_PAGEDOWN});
  if (stickPointer_) {
    want["Horizontal"] = std::clamp(want["Horizontal"] + stick_.value.x, -1.0f, 1.0f);
    want["Vertical"] = std::clamp(want["Vertical"] + stick_.value.y, -1.0f, 1.0f);
  }
  for (auto& [axis, value] : want) {
    auto it = axes_.find(axis);
    // Only changes are sent and recorded. An axis not set before counts as 0, so untouched axes
    // leave no steps; holding D gives one step to 1 and letting go one step back to 0.
    if (it == axes_.end() ? value == 0.0f : it->second == value) continue;
    axes_[axis] = value;
    world.input().SetAxis(axis, value);
    Record("axis", {axis, runner::ExactNumber(value)});
  }
}

// The map is ordered by id and the mouse has the smallest one, so a finger on a button wins over
// the mouse, and a higher finger id over a lower.
eng::SceneObject* WindowInput::held() const {
  eng::SceneObject* pressed = nullptr;
  for (const auto& [id, ptr] : pointers_)
    if (ptr.drag == Drag::Button && ptr.held) pressed = ptr.held.get();
  return pressed;
}

// Needs the widget's box as last drawn; if the widget is no longer in the list, the drag changes
// nothing.
void WindowInput::SetDragValue(Pointer& pointer, glm::vec2 p) {
  if (!pointer.held) return;
  eng::SceneObject& o = *pointer.held;
  const DrawnWidget* w = nullptr;
  for (const auto& d : painter_.drawn())
    if (d.object == pointer.held &&
        (d.kind == WidgetKind::Slider || d.kind == WidgetKind::Scrollbar))
      w = &d;
  if (!w) return;
  if (auto* s = o.GetComponent<eng::Slider>(); s && pointer.drag == Drag::Slider) {
    // The value runs between two end margins. At scale 1 a box 228 wide leaves a span of 200, so a
    // pointer 114 from its left edge gives t = 0.5, which is 5 on a slider from 0 to 10.
    const float pad = 14.0f * painter_.scale();
    const float span = std::max(1.0f, w->box.size().x - 2 * pad);
    const float t = std::clamp((p.x - w->box.min.x - pad) / span, 0.0f, 1.0f);
    float v = s->minValue + (s->maxValue - s->minValue) * t;
    if (s->wholeNumbers) v = std::round(v);
    // Moves that stay on the same value, common with whole numbers, must not fill the recording
    // with repeated calls.
    if (v == s->value) return;
    s->SetValue(v);
    Record("call", {o.path(), "Slider", "SetValue", runner::ExactNumber(v)});
  } else if (o.GetComponent<eng::Scrollbar>() && pointer.drag == Drag::Scrollbar) {
    // The handle's middle follows the pointer along the track.
    const int axis = w->vertical ? 1 : 0;
    // With a track of 200 and a handle fraction of 0.25, the handle is 50 long and has 150 to move
    // in; a pointer 100 along gives (100 - 25) / 150 = 0.5. The minimum of 1 below avoids dividing
    // by zero when the handle fills the track.
    const float span = w->box.size()[axis], handle = span * w->handle;
    const float free = std::max(1.0f, span - handle);
    ScrollTo(o, std::clamp((p[axis] - w->box.min[axis] - handle * 0.5f) / free, 0.0f, 1.0f));
  }
}

void WindowInput::ScrollTo(eng::SceneObject& barObject, float value) {
  auto* bar = barObject.GetComponent<eng::Scrollbar>();
  // Clamped before the comparison, so pulling on past either end neither sets nor records anything
  // more.
  value = std::clamp(value, 0.0f, 1.0f);
  if (!bar || value == bar->value) return;
  bar->SetValue(value);
  Record("call", {barObject.path(), "Scrollbar", "SetValue", runner::ExactNumber(value)});
}

// The wheel over a scrolled view moves its content by a quarter of the view a notch; anywhere
// else it zooms the world view (false).
bool WindowInput::Wheel(glm::vec2 wheel) {
  const DrawnWidget* view = painter_.ScrollAt(pointer_);
  if (!view || !view->object) return false;
  auto* bar = view->object->GetComponent<eng::Scrollbar>();
  if (!bar) return false;
  if (view->travel > 0.0f) {
    // One notch down (y = -1) on a view 400 high with 800 of travel moves the value by 0.25 * 400
    // / 800 = 0.125. A view whose content all fits still takes the wheel, so the world does not
    // zoom under it.
    const float notches = view->vertical ? -wheel.y : -wheel.y + wheel.x;
    const float length = view->box.size()[view->vertical ? 1 : 0];
    ScrollTo(*view->object, bar->value + notches * 0.25f * length / view->travel);
  }
  return true;
}

void WindowInput::PointerDown(eng::World& world, PointerId id, glm::vec2 p) {
  if (pointers_.count(id)) PointerUp(world, id, p);  // its last up never came
  if (id != kMouse) pointer_ = glm::vec2(-1.0f);     // touch: no hover look
  // All pointers share the game's button 0: the first one down presses it and the last one up
  // releases it.
  if (pointers_.empty()) {
    world.input().SetPointerButton(0, true);
    Record("pointer", {"0", "down"});
  }
  // The entry is made before the overlays are asked, so a pointer they take still counts towards
  // button 0. It keeps Drag::None, and its moves and release then do nothing else.
  Pointer& ptr = pointers_[id];
  // The player's own overlays lie above every canvas.
  if (overlays_.PointerDown(world, p, frame_)) return;
  if (const DrawnWidget* w = painter_.Hit(p)) {
    ptr.held = w->object;
    eng::SceneObject& o = *w->object;
    if (w->kind == WidgetKind::Button) {
      ptr.drag = Drag::Button;
      auto* b = o.GetComponent<eng::Button>();
      if (b && b->Press()) Record("press", {o.path()});
      // A button in a scrolled list: dragged far enough, the press becomes a drag of the list.
      if (const DrawnWidget* view = painter_.ScrollAt(p); view && view->travel > 0.0f) {
        // Remembers the list and where its content stood, while the button stays pressed;
        // PointerMove decides whether this turns into a drag.
        ptr.listView = view->object;
        ptr.contentFrom = p;
        ptr.contentTravel = view->travel;
        ptr.contentVertical = view->vertical;
        auto* bar = view->object->GetComponent<eng::Scrollbar>();
        ptr.contentValue = bar ? bar->value : 0.0f;
      }
    } else if (w->kind == WidgetKind::Slider || w->kind == WidgetKind::Scrollbar) {
      ptr.drag = w->kind == WidgetKind::Slider ? Drag::Slider : Drag::Scrollbar;
      // The value jumps to the pointer at once, without waiting for a move.
      SetDragValue(ptr, p);
    } else if (w->kind == WidgetKind::ScrollView) {
      // Content dragged by hand moves with the pointer.
      auto* bar = o.GetComponent<eng::Scrollbar>();
      ptr.drag = bar ? Drag::Content : Drag::None;
      ptr.contentFrom = p;
      ptr.contentValue = bar ? bar->value : 0.0f;
      ptr.contentTravel = w->travel;
      ptr.contentVertical = w->vertical;
    } else {
      ptr.drag = Drag::None;  // an image takes the pointer and does nothing
      ptr.held.reset();
    }
    return;
  }
  // One pointer has the joystick; another one down on it turns the view.
  if (!stickPointer_ && ControlsShown(world, painter_) &&
      glm::length(p - stick_.center) <= stick_.radius * 1.3f) {
    ptr.drag = Drag::Joystick;
    stickPointer_ = id;
    // A press away from the centre pushes the stick straight away. The grab reaches 1.3 times the
    // radius, but PointerMove caps the push at full.
    PointerMove(id, p, {0, 0});
    return;
  }
  ptr.drag = Drag::Look;
}

void WindowInput::PointerUp(eng::World& world, PointerId id, glm::vec2 p) {
  auto it = pointers_.find(id);
  if (it == pointers_.end()) return;
  // Taken out of the map first, so the emptiness check below counts only the pointers still down.
  const Pointer ptr = std::move(it->second);
  pointers_.erase(it);
  if (pointers_.empty()) {
    world.input().SetPointerButton(0, false);
    Record("pointer", {"0", "up"});
  }
  if (ptr.drag == Drag::Button && ptr.held) {
    eng::SceneObject& o = *ptr.held;
    const std::string path = o.path();
    auto* b = o.GetComponent<eng::Button>();
    if (b && b->pressed() && b->Release()) Record("release", {path});
    const DrawnWidget* w = painter_.Hit(p);
    // It is a click only if the pointer lifts over the button it went down on, so sliding off
    // cancels it. The handle is tested again because Release has run in between.
    if (ptr.held && w && w->object == ptr.held && ClickButton(*ptr.held)) synth_.Play("click");
  }
  if (stickPointer_ == id) {
    stickPointer_.reset();
    stick_.value = {0, 0};
  }
}

void WindowInput::PointerMove(PointerId id, glm::vec2 p, glm::vec2 delta) {
  if (id == kMouse) pointer_ = p;
  auto it = pointers_.find(id);
  if (it == pointers_.end()) return;
  Pointer& ptr = it->second;
  if (ptr.drag == Drag::Button && ptr.listView && ptr.held) {
    const int axis = ptr.contentVertical ? 1 : 0;
    // Only movement along the list's own axis counts. Past the threshold the button is released
    // without a click, since PointerUp clicks only for Drag::Button, and the list takes over as
    // the held object.
    if (std::abs(p[axis] - ptr.contentFrom[axis]) > 12.0f * painter_.scale()) {
      auto* b = ptr.held->GetComponent<eng::Button>();
      if (b && b->pressed() && b->Release()) Record("release", {ptr.held->path()});
      ptr.held = ptr.listView;
      ptr.listView.reset();
      ptr.drag = Drag::Content;
    }
  }
  switch (ptr.drag) {
    case Drag::Slider:
    case Drag::Scrollbar:
      SetDragValue(ptr, p);
      break;
    case Drag::Content:
      if (ptr.held && ptr.contentTravel > 0.0f) {
        const int axis = ptr.contentVertical ? 1 : 0;
        // Measured from where the drag began, not from the last move, so rounding does not add up.
        // From 0.5 with 800 of travel, dragging 200 up gives 0.5 + 200 / 800 = 0.75.
        ScrollTo(*ptr.held,
                 ptr.contentValue - (p[axis] - ptr.contentFrom[axis]) / ptr.contentTravel);
      }
      break;
    case Drag::Joystick: {
      glm::vec2 d = (p - stick_.center) / stick_.radius;
      // Beyond the rim the direction is kept and the length cut to 1, so the thumb may wander
      // outside the ring.
      if (glm::length(d) > 1.0f) d = glm::normalize(d);
      // Screen y runs down; pushing up walks forward. Steps of 0.05 keep recorded values short.
      stick_.value = glm::round(glm::vec2(d.x, -d.y) * 20.0f) / 20.0f;
      break;
    }
    case Drag::Look:
      view_.yaw += delta.x * 0.25f;
      view_.pitch = std::clamp(view_.pitch + delta.y * 0.25f, -60.0f, 60.0f);
      break;
    default:
      break;
  }
}

void WindowInput::Events(eng::World& world, long long frame) {
  frame_ = frame;
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    if (inspector_.Event(world, e, painter_.drawn())) continue;
    switch (e.type) {
      case SDL_QUIT:
        world.RequestQuit();
        break;
      case SDL_KEYDOWN:
      case SDL_KEYUP:
        // Key repeats are dropped, so a held key is one press in the recording and fires its
        // shortcut once.
        if (!e.key.repeat) Key(world, e.key.keysym.sym, e.type == SDL_KEYDOWN);
        break;
      // The mouse SDL makes of the first finger is not a pointer of its own.
      case SDL_MOUSEBUTTONDOWN:
        if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID)
          PointerDown(world, kMouse, {e.button.x, e.button.y});
        break;
      case SDL_MOUSEBUTTONUP:
        if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID)
          PointerUp(world, kMouse, {e.button.x, e.button.y});
        break;
      case SDL_MOUSEMOTION:
        if (e.motion.which != SDL_TOUCH_MOUSEID)
          PointerMove(kMouse, {e.motion.x, e.motion.y}, {e.motion.xrel, e.motion.yrel});
        break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_LEAVE) pointer_ = glm::vec2(-1.0f);
        break;
      case SDL_FINGERDOWN:
      case SDL_FINGERUP:
      case SDL_FINGERMOTION: {
        // Fingers come in fractions of the window; the UI works in its drawing's pixels.
        int w = 0, h = 0;
        SDL_GL_GetDrawableSize(SDL_GetWindowFromID(e.tfinger.windowID), &w, &h);
        // When the finger's window gives no usable size, the current GL window's size is used
        // instead.
        if (w <= 0 || h <= 0) SDL_GL_GetDrawableSize(SDL_GL_GetCurrentWindow(), &w, &h);
        const glm::vec2 size(static_cast<float>(w), static_cast<float>(h));
        const glm::vec2 p = glm::vec2(e.tfinger.x, e.tfinger.y) * size;
        const PointerId id = e.tfinger.fingerId;
        if (e.type == SDL_FINGERDOWN)
          PointerDown(world, id, p);
        else if (e.type == SDL_FINGERUP)
          PointerUp(world, id, p);
        else
          PointerMove(id, p, glm::vec2(e.tfinger.dx, e.tfinger.dy) * size);
        break;
      }
      case SDL_MOUSEWHEEL:
        if (!Wheel({static_cast<float>(e.wheel.x), static_cast<float>(e.wheel.y)}))
          view_.zoom = std::clamp(view_.zoom - static_cast<float>(e.wheel.y) * 0.8f, -3.0f, 30.0f);
        break;
      default:
        break;
    }
  }
  // Runs after the whole queue is read, so each axis changes at most once a frame; a key pressed
  // and released within one frame leaves its axis as it was.
  UpdateAxes(world);
}

}  // namespace window
