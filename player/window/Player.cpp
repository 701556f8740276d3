#include "player/window/Player.h"

#include <imgui.h>
#include <stb_image_write.h>
// Level pictures are made on the desktop only; the page's libraries carry no resizer.
#ifndef __EMSCRIPTEN__
#define STB_IMAGE_RESIZE_IMPLEMENTATION
#define STB_IMAGE_RESIZE_STATIC
#include <stb_image_resize.h>
#endif

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <ostream>

#include "engine/app/Application.h"
#include "engine/world/World.h"
#include "player/runner/StepLine.h"
#include "player/runner/WholeFile.h"
#include "player/window/Synth.h"
#include "player/window/UiPainter.h"
#include "player/window/UiPictures.h"
#include "player/window/UiRenderer.h"
#ifdef __EMSCRIPTEN__
#include "player/web/WebPlatform.h"
#endif

namespace fs = std::filesystem;

namespace window {

namespace {

// Returns the error text, empty when the whole picture is on disk. With an `out` size the frame
// is scaled down to it (filtered, so edges come out smooth), cropped evenly to its shape.
std::string WritePng(const std::string& path, int width, int height, int outWidth = 0,
                     int outHeight = 0) {
  std::vector<unsigned char> pixels(static_cast<std::size_t>(width) * height * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  // GL rows run bottom to top.
  const std::size_t row = static_cast<std::size_t>(width) * 4;
  std::vector<unsigned char> flipped(pixels.size());
  for (int y = 0; y < height; ++y)
    std::copy_n(pixels.data() + row * static_cast<std::size_t>(height - 1 - y), row,
                flipped.data() + row * static_cast<std::size_t>(y));
  for (std::size_t i = 3; i < flipped.size(); i += 4) flipped[i] = 255;
  if (outWidth > 0 && outHeight > 0) {
    // The largest part of the frame of the wanted shape, from its centre.
    int cw = width, ch = height;
    if (static_cast<long long>(width) * outHeight > static_cast<long long>(height) * outWidth)
      cw = static_cast<int>(static_cast<long long>(height) * outWidth / outHeight);
    else
      ch = static_cast<int>(static_cast<long long>(width) * outHeight / outWidth);
    const unsigned char* from = flipped.data() + row * static_cast<std::size_t>((height - ch) / 2) +
                                static_cast<std::size_t>((width - cw) / 2) * 4;
    std::vector<unsigned char> small(static_cast<std::size_t>(outWidth) * outHeight * 4);
#ifdef __EMSCRIPTEN__
    (void)from;
    return path + ": the page makes no level pictures";
#else
    if (!stbir_resize_uint8_srgb(from, cw, ch, static_cast<int>(row), small.data(), outWidth,
                                 outHeight, outWidth * 4, 4, 3, 0))
      return path + ": cannot scale the picture";
#endif
    flipped = std::move(small);
    width = outWidth;
    height = outHeight;
  }
  const std::size_t outRow = static_cast<std::size_t>(width) * 4;
  std::string png;
  auto append = [](void* to, void* data, int size) {
    static_cast<std::string*>(to)->append(static_cast<const char*>(data),
                                          static_cast<std::size_t>(size));
  };
  if (!stbi_write_png_to_func(append, &png, width, height, 4, flipped.data(),
                              static_cast<int>(outRow)))
    return path + ": cannot encode the picture";
  return runner::WriteWholeFile(path, png);
}

}  // namespace

Player::Player(const runner::Options& options, const WindowOptions& window, bool endAfterShots,
               std::ostream& out, std::ostream& err)
    : options_(options),
      window_(window),
      endAfterShots_(endAfterShots),
      out_(out),
      err_(err),
      recorder_(!window.record.empty()),
      clock_(options.step) {}

void Player::NoteStart(const eng::World& world) {
  startScene_ = world.activeSceneName();
}

bool Player::Open(std::string& why) {
  // A window's frames are watched: before the drawing threads start, so they inherit it.
  if (!window_.offscreen) FramePacer::AskForPromptWakeUps();
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    why = std::string("cannot start the video: ") + SDL_GetError();
    return false;
  }
#ifdef __EMSCRIPTEN__
  // WebGL 2; the page owns the canvas's size.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  constexpr Uint32 kWindowFlags = SDL_WINDOW_OPENGL;
#else
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  constexpr Uint32 kWindowFlags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE;
#endif
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  sdlWindow_ = SDL_CreateWindow("Family Days", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                window_.width, window_.height, kWindowFlags);
  if (!sdlWindow_) {
    why = std::string("cannot open a window: ") + SDL_GetError();
    return false;
  }
  context_ = SDL_GL_CreateContext(sdlWindow_);
  if (!context_) {
    why = std::string("cannot create an OpenGL 3.3 context: ") + SDL_GetError();
    return false;
  }
  SDL_GL_MakeCurrent(sdlWindow_, context_);
#ifdef __EMSCRIPTEN__
  web_ = std::make_unique<web::WebFrame>(sdlWindow_);
  vsync_ = true;  // the browser's frames pace the loop
#else
  vsync_ = !window_.offscreen && SDL_GL_SetSwapInterval(1) == 0;
#endif
  clock_.SetSelfPaced(!window_.offscreen && !vsync_);
  const char* missing = nullptr;
  if (!gl_.Load(&missing)) {
    why = std::string("OpenGL lacks ") + (missing ? missing : "an entry point");
    return false;
  }
  scene_ = std::make_unique<SceneRenderer>();
  if (std::string e; !scene_->Init(gl_, &e)) {
    why = e;
    return false;
  }

  IMGUI_CHECKVERSION();
  ImGui::CreateContext();
  imgui_ = true;
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;
  io.LogFilename = nullptr;
  std::string fontNote;
  const UiFonts fonts = UiFonts::Load(*io.Fonts, &fontNote);
  if (!fontNote.empty()) err_ << "familydays: " << fontNote << "\n";
  font_ = fonts.text;
  ui_ = std::make_unique<UiRenderer>();
  if (std::string e; !ui_->Init(gl_, &e)) {
    why = "the UI renderer did not start: " + e;
    return false;
  }
  painter_ = std::make_unique<UiPainter>(fonts);
  pictures_ = std::make_unique<UiPictures>(gl_);
  painter_->SetPictures(pictures_.get());
  synth_ = std::make_unique<Synth>();
  if (std::string note = synth_->Open(); !note.empty()) err_ << "familydays: " << note << "\n";
  overlays_ = std::make_unique<Overlays>(*painter_, recorder_, options_.step);
  input_ =
      std::make_unique<WindowInput>(*painter_, *overlays_, recorder_, view_, *synth_, inspector_);
  inspector_.Attach(sdlWindow_, context_);
  inspector_.SetOpen(window_.inspect);
  last_ = tick_ = std::chrono::steady_clock::now();
  return true;
}

Player::~Player() {
  input_.reset();
  overlays_.reset();
  synth_.reset();
  if (painter_) painter_->SetPictures(nullptr);
  pictures_.reset();
  ui_.reset();
  inspector_.Detach();
  if (imgui_) ImGui::DestroyContext();
  scene_.reset();
  if (context_) SDL_GL_DeleteContext(context_);
  if (sdlWindow_) SDL_DestroyWindow(sdlWindow_);
  SDL_Quit();
}

void Player::Finish() {
  for (; nextShot_ < window_.screenshots.size(); ++nextShot_)
    err_ << "familydays: no screenshot at " << window_.screenshots[nextShot_].first
         << " s: the run ended after " << static_cast<double>(frame_) * options_.step << " s\n";
  if (recorder_.on()) {
    std::string header = "# Recorded in the window. Replay it headless with the same store:\n";
    header += "#   familydays --headless --script FILE";
    if (!options_.scene.empty()) header += " --scene " + runner::ScriptWord(options_.scene);
    if (!options_.sceneFile.empty())
      header += " --scene-file " + runner::ScriptWord(options_.sceneFile);
    header += "\n";
    if (!startScene_.empty()) header += "# started in " + startScene_ + "\n";
    if (std::string e = recorder_.Write(window_.record, frame_, header); !e.empty()) {
      err_ << "familydays: the recording was not saved: " << e << "\n";
      writeFailed_ = true;
    }
  }
}

int Player::StepsDue() {
  const auto now = std::chrono::steady_clock::now();
  const double elapsed = std::chrono::duration<double>(now - tick_).count();
  tick_ = now;
  if (window_.frameParts) {
    parts_ = {};
    parts_.begin = std::chrono::duration<double, std::milli>(now - last_).count();
    mark_ = now;
  }
  lastFrame_ = elapsed;
  stepsLeft_ = window_.offscreen ? 1 : clock_.Due(elapsed);
  return stepsLeft_;
}

bool Player::Frame(eng::World& world) {
  ++frame_;
  if (--stepsLeft_ > 0) return !world.quitRequested();
  return Present(world, true);
}

bool Player::Present(eng::World& world, [[maybe_unused]] bool stepped) {
  Mark(&FrameParts::steps);
  if (window_.beforeEvents) window_.beforeEvents(frame_, painter_->drawn());
  input_->Events(world, frame_);
  if (world.quitRequested()) return false;
#ifdef __EMSCRIPTEN__
  if (!stepped) return true;  // nothing moved: the canvas keeps the last frame
#endif
  overlays_->Update(world, frame_);

  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(sdlWindow_, &w, &h);
  const glm::vec2 size(static_cast<float>(w), static_cast<float>(h));
#ifdef __EMSCRIPTEN__
  Budget(w, h);
  painter_->SetPixelRatio(web_->ratio());
#endif
  scene_->Draw(world, w, h, world.app().qualityLevel(), view_);
  Mark(&FrameParts::world);

  inspector_.NewFrame();
  ImGuiIO& io = ImGui::GetIO();
  io.DisplaySize = ImVec2(size.x, size.y);
  io.DeltaTime = static_cast<float>(options_.step);
  ImGui::NewFrame();
  // The game's UI lies under ImGui's windows (the inspector's), which lie under the foreground.
  ImDrawList& list = *ImGui::GetBackgroundDrawList();
  // A level's picture shows the world alone.
  if (!window_.thumbWidth) {
    const DrawnWidget* hover = painter_->Hit(input_->pointer());
    painter_->Draw(world, list, size, hover && hover->object ? hover->object.get() : nullptr,
                   input_->held());
    Stick& stick = input_->stick();
    stick.Place(painter_->Joystick());
    overlays_->Draw(world, list, size, frame_, *scene_,
                    ControlsShown(world, *painter_) ? &stick : nullptr);
    Inspect(world, size, list);
  }
  ImGui::Render();
  ui_->Render(*ImGui::GetDrawData(), w, h);
  Mark(&FrameParts::ui);

  Screenshots(world, w, h);
  SDL_GL_SwapWindow(sdlWindow_);
  Mark(&FrameParts::swap);
  // Offscreen, a swap does not wait for the display: without a finish the driver queues frame
  // after frame and memory grows without bound. A measured frame also ends when its pixels are
  // done.
  if (window_.frameTimes || window_.offscreen) glFinish();
  Mark(&FrameParts::finish);

  // Addresses the game opened go to the desktop (never through a shell); not when offscreen.
  const auto& urls = world.app().openedURLs();
  for (; urlsHandled_ < urls.size(); ++urlsHandled_)
    if (!window_.offscreen) SDL_OpenURL(urls[urlsHandled_].c_str());

  synth_->Update(world);
  Mark(&FrameParts::after);

#ifdef __EMSCRIPTEN__
  web_->End(world, *painter_, view_,
            ControlsShown(world, *painter_));  // the browser paces the frames
#endif
  Pace();

  // Screenshots alone (no script, no run time) end the run after the last one.
  if (endAfterShots_ && nextShot_ == window_.screenshots.size()) return false;
  return true;
}

// The inspector, and a saved scene change that did not load (--watch), which the runner reports
// in the log: "reload: <why>" until a "reloaded <file>".
void Player::Inspect(eng::World& world, glm::vec2 size, ImDrawList& list) {
  const auto now = std::chrono::steady_clock::now();
  const double frameMs = lastDrawn_ == std::chrono::steady_clock::time_point{}
                             ? 0.0
                             : std::chrono::duration<double, std::milli>(now - lastDrawn_).count();
  lastDrawn_ = now;
  if (!window_.inspectPath.empty() && !inspector_.selected())
    inspector_.Select(world.FindPath(window_.inspectPath));
  inspector_.Draw(world, scene_->viewProjection(), size, frameMs, list);
  const auto& lines = world.log().lines();
  if (logSeen_ > lines.size()) logSeen_ = 0;  // a relaunched world's log
  for (; logSeen_ < lines.size(); ++logSeen_) {
    const std::string& text = lines[logSeen_].text;
    if (text.rfind("reload: ", 0) == 0)
      reloadError_ = text.substr(8);
    else if (text.rfind("reloaded ", 0) == 0)
      reloadError_.clear();
  }
  DrawReloadError(*ImGui::GetForegroundDrawList(), size, reloadError_);
}

// The screenshots due by this frame's time, and one F12 asked for.
void Player::Screenshots(eng::World& world, int w, int h) {
  const double now = static_cast<double>(frame_) * options_.step;
  while (nextShot_ < window_.screenshots.size() &&
         window_.screenshots[nextShot_].first <= now + 1e-9) {
    const std::string& path = window_.screenshots[nextShot_].second;
    if (std::string e = WritePng(path, w, h, window_.thumbWidth, window_.thumbHeight); e.empty()) {
      out_ << "screenshot " << path << "\n";
    } else {
      err_ << "familydays: the screenshot was not saved: " << e << "\n";
      writeFailed_ = true;
    }
    ++nextShot_;
  }
  if (input_->TakeScreenshotRequest()) {
    const std::string path = (fs::path(world.app().dataFolder()) /
                              ("screenshot-" + std::to_string(++shotCount_) + ".png"))
                                 .string();
    if (std::string e = WritePng(path, w, h); e.empty())
      world.log().Info("Screenshot saved: " + path);
    else
      world.log().Info("Screenshot not saved: " + e);
  }
}

// The page draws the world at about a million pixels at most (a phone's full density costs the
// frame rate, and the UI, drawn at full density, stays sharp), and lower while frames run long
// (RenderBudget), then the canvas at a lower density. The world's pixels are worked out for the
// canvas at its top density, so a lower density does not give the world more of them.
#ifdef __EMSCRIPTEN__
void Player::Budget(int w, int h) {
  constexpr double kPixels = 1.0e6;
  const float top = web::TopRatio();
  budget_.SetDensity(top, web::kLowestRatio);
  budget_.Frame(lastFrame_, options_.step);
  const double up = static_cast<double>(top) / web_->ratio();
  const double pixels = static_cast<double>(w) * static_cast<double>(h) * up * up;
  const double cap = pixels > kPixels ? std::sqrt(kPixels / pixels) : 1.0;
  scene_->SetResolution(static_cast<float>(std::min(1.0, cap * budget_.world() * up)));
  web_->SetRatio(budget_.density());  // the frame's end refits the canvas
}
#endif

// Without vsync a window waits until the clock owes the next step; the frame's time is measured
// here.
void Player::Pace() {
  const bool paced = !window_.offscreen && !vsync_;
  const auto due = tick_ + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                               std::chrono::duration<double>(clock_.UntilNext()));
  if (paced) pacer_.WaitUntil(due);
  const auto done = std::chrono::steady_clock::now();
  if (window_.frameTimes)
    window_.frameTimes->push_back(std::chrono::duration<double, std::milli>(done - last_).count());
  if (window_.frameParts) {
    Mark(&FrameParts::wait);
    parts_.late = std::chrono::duration<double, std::milli>(pacer_.lastLate()).count();
    if (paced) parts_.over = std::chrono::duration<double, std::milli>(done - due).count();
    window_.frameParts->push_back(parts_);
  }
  last_ = done;
}

void Player::Mark(double FrameParts::*part) {
  if (!window_.frameParts) return;
  const auto now = std::chrono::steady_clock::now();
  parts_.*part += std::chrono::duration<double, std::milli>(now - mark_).count();
  mark_ = now;
}

}  // namespace window
