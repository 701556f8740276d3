// The window itself: an SDL window with an OpenGL 3.3 core context (WebGL 2 in the page) that
// draws the world, the UI and the player's overlays after every frame of the runner, plays the
// sounds, takes screenshots, opens the addresses the game asks for and paces frames to the
// display. Each drawn frame runs the fixed steps the real time since the last one holds
// (FrameClock). Input and overlays are rooms of their own; this one owns them and the recording.
#pragma once

#include <SDL.h>

#include <chrono>
#include <iosfwd>
#include <memory>
#include <string>

#include "player/runner/Runner.h"
#include "player/window/FrameClock.h"
#include "player/window/FramePacer.h"
#include "player/window/Gl.h"
#include "player/window/Inspector.h"
#include "player/window/Overlays.h"
#include "player/window/Recorder.h"
#include "player/window/RenderBudget.h"
#include "player/window/SceneRenderer.h"
#include "player/window/WindowInput.h"
#include "player/window/WindowPlayer.h"

struct ImFont;
struct ImDrawList;

namespace eng {
class World;
}

namespace web {
class WebFrame;
}

namespace window {

class UiPainter;
class UiRenderer;
class UiPictures;
class Synth;

class Player {
 public:
  Player(const runner::Options& options, const WindowOptions& window, bool endAfterShots,
         std::ostream& out, std::ostream& err);
  ~Player();

  bool Open(std::string& why);
  // The steps the next drawn frame runs, by the real time since the last one (offscreen, where
  // nobody watches the clock, always one).
  int StepsDue();
  // After each step (the runner's frame hook); the last step of a drawn frame presents it. False
  // when the run should end (the window closed, the last screenshot).
  bool Frame(eng::World& world);
  // Reads the input and draws; `stepped` false when no step ran since the last frame.
  bool Present(eng::World& world, bool stepped);
  // The missed screenshots and the recording.
  void Finish();
  // A screenshot or the recording asked for could not be saved.
  bool writeFailed() const { return writeFailed_; }
  // The scene the run starts in, before any frame moves it on (a splash loads the menu itself).
  void NoteStart(const eng::World& world);

 private:
  void Screenshots(eng::World& world, int w, int h);
  void Inspect(eng::World& world, glm::vec2 size, ImDrawList& list);
  void Pace();
  // The time since the last mark into one part of the drawn frame's breakdown.
  void Mark(double FrameParts::*part);
#ifdef __EMSCRIPTEN__
  void Budget(int w, int h);
#endif

  runner::Options options_;
  WindowOptions window_;
  bool endAfterShots_;
  bool writeFailed_ = false;
  std::ostream& out_;
  std::ostream& err_;
  std::string startScene_;
  SDL_Window* sdlWindow_ = nullptr;
  SDL_GLContext context_ = nullptr;
  bool imgui_ = false;
  bool vsync_ = false;
  GlApi gl_;
  std::unique_ptr<SceneRenderer> scene_;
  std::unique_ptr<UiPainter> painter_;
  std::unique_ptr<UiRenderer> ui_;
  std::unique_ptr<UiPictures> pictures_;
  std::unique_ptr<Synth> synth_;
#ifdef __EMSCRIPTEN__
  std::unique_ptr<web::WebFrame> web_;
#endif
  ImFont* font_ = nullptr;
  ViewAdjust view_;
  Recorder recorder_;
  std::unique_ptr<Overlays> overlays_;
  Inspector inspector_;
  std::unique_ptr<WindowInput> input_;

  long long frame_ = 0;
  std::size_t nextShot_ = 0;
  int shotCount_ = 0;
  std::chrono::steady_clock::time_point last_;
  FrameClock clock_;
  std::chrono::steady_clock::time_point tick_;  // when the last drawn frame began
  int stepsLeft_ = 1;                           // of the drawn frame under way
  double lastFrame_ = 0.0;                      // seconds between the last two drawn frames
  RenderBudget budget_;                         // the page's world resolution and canvas density
  std::size_t urlsHandled_ = 0;
  std::chrono::steady_clock::time_point lastDrawn_{};
  std::size_t logSeen_ = 0;
  std::string reloadError_;
  FramePacer pacer_;  // when no vertical sync paces the frames
  FrameParts parts_;  // of the drawn frame under way, when the options collect them
  std::chrono::steady_clock::time_point mark_;
};

}  // namespace window
