// The page's side of the windowed player (built with emscripten only): the store on the
// browser's persistent storage, the canvas fitted to the page, and what the page can read of
// the game (for its own scripts and the browser test).
#pragma once

#include <SDL.h>

#include <string>

namespace eng {
class World;
class KeyValueStore;
}  // namespace eng

namespace window {
class UiPainter;
struct ViewAdjust;
}  // namespace window

namespace web {

// Device pixels the page draws per page pixel at most: the screen's, at most 2.
float TopRatio();
// The lowest the frame budget takes the canvas to while frames run long (a 16 page pixel text is
// 24 device pixels high at it).
inline constexpr float kLowestRatio = 1.5f;

// Whether the files a scene file names have been fetched (player/web/Packs.js), starting their
// fetch when not; a fetch that failed counts as done (the game reports each missing file).
bool SceneFilesReady(const std::string& file);

// Where the persistent storage is mounted; the store lives in it.
inline constexpr const char* kStoreFolder = "/data";

// Mounts the browser's persistent storage and starts loading what it holds; `loaded` is called
// once it has (ok false: it did not load). Starts the syncs when the page is hidden or closed.
void MountStore(void (*loaded)(void* arg, bool ok), void* arg);

class WebFrame {
 public:
  // Sizes the canvas to the page at the device pixel ratio before the first frame.
  explicit WebFrame(SDL_Window* window);

  // Device pixels a page pixel the canvas has now, and the ratio the frame's end refits it to.
  float ratio() const { return ratio_; }
  void SetRatio(float ratio) { wanted_ = ratio; }

  // After a frame is drawn: syncs the store when it committed (at most one sync runs; commits
  // during it start one more when it ends), publishes the state and refits the canvas.
  void End(eng::World& world, const window::UiPainter& painter, const window::ViewAdjust& view,
           bool joystick);

 private:
  void Fit();
  void Publish(eng::World& world, const window::UiPainter& painter, const window::ViewAdjust& view,
               bool joystick);

  SDL_Window* window_;
  float ratio_ = 1.0f, wanted_ = 0.0f;      // 0: the top ratio
  eng::KeyValueStore* listened_ = nullptr;  // the store the commit flag is hooked to
  bool committed_ = false;
  long long frames_ = 0;
  std::string published_;
};

}  // namespace web
