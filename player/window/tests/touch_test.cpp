// Fingers on the window, rendered offscreen: every finger is a pointer of its own.
#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/SceneObject.h"
#include "player/window/UiPainter.h"
#include "player/window/WindowPlayer.h"
#include "player/window/tests/Windowed.h"

namespace fs = std::filesystem;

namespace {

const std::string kSource = FD_SOURCE_DIR;
const std::string kOut = FD_BINARY_DIR "/screens";

using windowtest::Outcome;

// The scene file's run in the window, offscreen.
Outcome Windowed(const std::string& sceneFile, const std::string& script,
                 const window::WindowOptions& w) {
  runner::Options o;
  o.scenesDir = kSource + "/scenes";
  o.sceneFile = sceneFile;
  o.store = ":memory:";
  o.quiet = true;
  o.script = "test.play";
  o.scriptText = script;
  return windowtest::Windowed(o, w);
}

// Offscreen, recording the run's steps to `record`.
window::WindowOptions Recorded(const std::string& record) {
  window::WindowOptions w;
  w.offscreen = true;
  w.record = record;
  return w;
}

glm::vec2 SizeOf(const window::WindowOptions& w) {
  return {static_cast<float>(w.width), static_cast<float>(w.height)};
}

// The joystick's centre at scale 1.
glm::vec2 StickCentre(glm::vec2 size) {
  return {130.0f, size.y - 130.0f};
}

std::string ReadAll(const std::string& file) {
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// A finger on the screen, in fractions of the window as SDL reports them.
void PushFinger(Uint32 type, SDL_FingerID id, glm::vec2 at, glm::vec2 size) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.touchId = 1;
  e.tfinger.fingerId = id;
  e.tfinger.x = at.x / size.x;
  e.tfinger.y = at.y / size.y;
  SDL_PushEvent(&e);
}

// Every finger is a pointer of its own: a thumb holds the joystick forward while another finger
// presses and releases Pause, and a third one down on nothing does not take the joystick over;
// the mouse that SDL makes of a finger is no second pointer.
TEST(WindowTest, EveryFingerIsItsOwnPointer) {
  fs::create_directories(kOut);
  const std::string scene = kOut + "/fingers.yaml";
  std::ofstream(scene) << R"(name: Fingers
objects:
  - name: Hud
    components: [{type: Canvas}]
    children:
      - name: Paused
        active: false
      - name: Pause
        components:
          - {type: UiRect, anchorMin: [1, 1], anchorMax: [1, 1], position: [-120, -60], size: [160, 70]}
          - {type: Image, color: [0.2, 0.4, 0.8, 1]}
          - {type: Button, onClick: [{target: Hud/Paused, op: SetActive, arg: true}]}
  - name: WalkControls
    components: [{type: Canvas, controls: true}]
)";
  const std::string record = kOut + "/fingers.play";
  window::WindowOptions w = Recorded(record);
  ASSERT_TRUE(window::DisplayAvailable(w));
  const glm::vec2 size = SizeOf(w), stick = StickCentre(size);
  bool pauseFound = false;
  w.beforeEvents = [&](long long frame, const std::vector<window::DrawnWidget>& drawn) {
    if (frame == 3) PushFinger(SDL_FINGERDOWN, 7, stick, size);
    if (frame == 4) PushFinger(SDL_FINGERMOTION, 7, stick - glm::vec2(0, 80), size);
    if (frame == 6) {
      for (const auto& d : drawn)
        if (d.object && d.object->path() == "Hud/Pause") {
          pauseFound = true;
          PushFinger(SDL_FINGERDOWN, 8, d.box.center(), size);
          // SDL's own mouse for a finger goes nowhere.
          SDL_Event m{};
          m.type = SDL_MOUSEBUTTONDOWN;
          m.button.which = SDL_TOUCH_MOUSEID;
          m.button.button = SDL_BUTTON_LEFT;
          m.button.x = static_cast<int>(stick.x);
          m.button.y = static_cast<int>(stick.y);
          SDL_PushEvent(&m);
        }
    }
    if (frame == 8) PushFinger(SDL_FINGERDOWN, 9, stick + glm::vec2(30, -10), size);
    if (frame == 9) PushFinger(SDL_FINGERMOTION, 9, stick + glm::vec2(60, 40), size);
    if (frame == 10) {
      for (const auto& d : drawn)
        if (d.object && d.object->path() == "Hud/Pause")
          PushFinger(SDL_FINGERUP, 8, d.box.center(), size);
    }
    if (frame == 14) PushFinger(SDL_FINGERUP, 9, stick, size);
    if (frame == 16) PushFinger(SDL_FINGERUP, 7, stick, size);
  };
  Outcome win = Windowed(scene, "frames 20\nexpect active Hud/Paused true\n", w);
  ASSERT_TRUE(win.opened) << win.err;
  EXPECT_TRUE(pauseFound);
  EXPECT_EQ(win.code, 0) << win.err;

  const std::string r = ReadAll(record);
  // Forward while Pause goes down and up; released only when the thumb lifts; one pointer down
  // and one up for the whole gesture.
  const auto forward = r.find("axis Vertical 1"), click = r.find("click Hud/Pause"),
             stop = r.find("axis Vertical 0");
  EXPECT_NE(forward, std::string::npos) << r;
  EXPECT_NE(click, std::string::npos) << r;
  EXPECT_LT(forward, click) << r;
  EXPECT_LT(click, stop) << r;
  EXPECT_EQ(r.find("axis Horizontal"), std::string::npos) << "the third finger moved the stick\n"
                                                          << r;
  const auto firstDown = r.find("pointer 0 down");
  EXPECT_EQ(r.find("pointer 0 down", firstDown + 1), std::string::npos) << r;
  EXPECT_GT(r.find("pointer 0 up"), click) << r;
}

// The joystick comes with a shown canvas the scene marks as controls, whatever it is called: a
// "...Controls" name without the mark gives none, nor does a marked canvas that is switched off.
TEST(WindowTest, TheJoystickFollowsTheCanvasFieldNotItsName) {
  fs::create_directories(kOut);
  struct Case {
    const char* label;
    const char* canvas;
    bool joystick;
  } cases[] = {
      {"named, unmarked", "{name: WalkControls, components: [{type: Canvas}]}", false},
      {"marked", "{name: Pad, components: [{type: Canvas, controls: true}]}", true},
      {"marked, off", "{name: Pad, components: [{type: Canvas, controls: true, enabled: false}]}",
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const std::string scene = kOut + "/stick.yaml", record = kOut + "/stick.play";
    std::ofstream(scene) << "objects:\n  - " << c.canvas << "\n";
    window::WindowOptions w = Recorded(record);
    ASSERT_TRUE(window::DisplayAvailable(w));
    const glm::vec2 size = SizeOf(w), stick = StickCentre(size);
    w.beforeEvents = [&](long long frame, const std::vector<window::DrawnWidget>&) {
      if (frame == 3) PushFinger(SDL_FINGERDOWN, 7, stick, size);
      if (frame == 4) PushFinger(SDL_FINGERMOTION, 7, stick - glm::vec2(0, 80), size);
      if (frame == 6) PushFinger(SDL_FINGERUP, 7, stick, size);
    };
    Outcome win = Windowed(scene, "frames 8\n", w);
    ASSERT_TRUE(win.opened) << win.err;
    EXPECT_EQ(win.code, 0) << win.err;
    const std::string r = ReadAll(record);
    EXPECT_EQ(r.find("axis Vertical 1") != std::string::npos, c.joystick) << r;
  }
}

}  // namespace
