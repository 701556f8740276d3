// Mouse, fingers and keyboard into the game, as the operations a playtest script uses (and records
// them): a pointer presses, drags and clicks the widgets drawn last, turns sliders and
// scrollbars, drags scrolled content, pushes the touch joystick, or turns the view; keys reach
// the game's input, move its axes, and Space/E and Escape press the buttons the scene marks for
// them. The mouse and every finger are pointers of their own, each keeping what it went down on.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <glm/glm.hpp>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Handle.h"
#include "player/window/Overlays.h"

namespace eng {
class World;
class SceneObject;
enum class ButtonKey;
}  // namespace eng

namespace window {

class Inspector;
class Recorder;
class Synth;
class UiPainter;
struct ViewAdjust;

// Whether a control overlay (a canvas of on-screen controls) shows and may be used (no panel
// open, no cutscene playing), so the joystick does.
bool ControlsShown(eng::World& world, const UiPainter& painter);

class WindowInput {
 public:
  WindowInput(const UiPainter& painter, Overlays& overlays, Recorder& recorder, ViewAdjust& view,
              Synth& synth, Inspector& inspector)
      : painter_(painter),
        overlays_(overlays),
        recorder_(recorder),
        view_(view),
        synth_(synth),
        inspector_(inspector) {}

  // Reads every pending window event of the frame, then sets the axes the keys and stick hold.
  void Events(eng::World& world, long long frame);

  // The mouse's place (off the window once a finger went down: touch leaves no hover look).
  glm::vec2 pointer() const { return pointer_; }
  // A button a pointer holds down (the last one's), for the pressed look.
  eng::SceneObject* held() const;
  Stick& stick() { return stick_; }
  // Whether F12 asked for a screenshot since the last call.
  bool TakeScreenshotRequest() {
    const bool asked = shotRequested_;
    shotRequested_ = false;
    return asked;
  }

 private:
  enum class Drag { None, Button, Slider, Scrollbar, Content, Joystick, Look };
  using PointerId = std::int64_t;  // a finger's id; the mouse has its own
  static constexpr PointerId kMouse = std::numeric_limits<PointerId>::min();
  struct Pointer {
    Drag drag = Drag::None;
    eng::ObjectHandle held;
    // Dragging a scrolled view's content: where it started, the value then, the pixels it travels.
    glm::vec2 contentFrom{0.0f};
    eng::ObjectHandle
        listView;  // the list under a pressed button, while the press may turn into a drag
    float contentValue = 0.0f, contentTravel = 0.0f;
    bool contentVertical = false;
  };

  void PointerDown(eng::World& world, PointerId id, glm::vec2 p);
  void PointerUp(eng::World& world, PointerId id, glm::vec2 p);
  void PointerMove(PointerId id, glm::vec2 p, glm::vec2 delta);
  void SetDragValue(Pointer& pointer, glm::vec2 p);
  void ScrollTo(eng::SceneObject& barObject, float value);
  bool Wheel(glm::vec2 wheel);
  void Key(eng::World& world, SDL_Keycode key, bool down);
  void Shortcut(eng::ButtonKey key);
  void UpdateAxes(eng::World& world);
  bool ClickButton(eng::SceneObject& o);
  void Record(std::string_view step, const std::vector<std::string>& words);

  const UiPainter& painter_;
  Overlays& overlays_;
  Recorder& recorder_;
  ViewAdjust& view_;
  Synth& synth_;          // a click under the pointer sounds
  Inspector& inspector_;  // sees every event first: F1, and while open what it is used for
  long long frame_ = 0;
  bool shotRequested_ = false;

  // The pointers down, and the one on the joystick.
  std::map<PointerId, Pointer> pointers_;
  std::optional<PointerId> stickPointer_;
  glm::vec2 pointer_{-1.0f};
  Stick stick_;
  std::map<SDL_Keycode, bool> keys_;
  std::map<std::string, float> axes_;  // what the player last set
};

}  // namespace window
