#include "player/window/WindowPlayer.h"

#include <SDL.h>
#include <imgui.h>
#include <stb_image_write.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <sstream>

#include "engine/app/Application.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/kits/NavigationMarkerSystem.h"
#include "engine/sdk/Sdk.h"
#include "engine/sdk/ShareSheet.h"
#include "engine/ui/Ui.h"
#include "player/window/Gl.h"
#include "player/window/SceneRenderer.h"
#include "player/window/Synth.h"
#include "player/window/UiPainter.h"
#include "player/window/UiRenderer.h"
#ifdef __EMSCRIPTEN__
#include "player/web/WebPlatform.h"
#endif

namespace fs = std::filesystem;

namespace window {

namespace {

constexpr const char* kFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr float kFontPixels = 40.0f;
constexpr double kInterstitialCloseDelay = 1.0;  // seconds before the close button shows
constexpr double kVideoLength = 5.0;             // seconds a rewarded video plays

std::string Exact(float v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(v));
  return buf;
}

std::string Quoted(const std::string& path) {
  for (char c : path)
    if (c == ' ' || c == '"' || c == '\\' || c == '#' || c == '[') {
      std::string q = "\"";
      for (char d : path) {
        if (d == '"' || d == '\\') q += '\\';
        q += d;
      }
      return q + "\"";
    }
  return path;
}

// The session as a playtest script: every input step is preceded by the frames run since the
// last one, so a headless replay applies it between the same two frames.
class Recorder {
 public:
  void Step(long long frame, const std::string& line) {
    if (frame > lastFrame_) text_ << "frames " << (frame - lastFrame_) << "\n";
    lastFrame_ = std::max(lastFrame_, frame);
    text_ << line << "\n";
  }
  bool Write(const std::string& path, long long frame, const std::string& header) {
    std::ofstream out(path, std::ios::binary);
    out << header << text_.str();
    if (frame > lastFrame_) out << "frames " << (frame - lastFrame_) << "\n";
    return static_cast<bool>(out);
  }

 private:
  std::ostringstream text_;
  long long lastFrame_ = 0;
};

bool WritePng(const std::string& path, int width, int height) {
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
  std::error_code ec;
  if (fs::path(path).has_parent_path()) fs::create_directories(fs::path(path).parent_path(), ec);
  return stbi_write_png(path.c_str(), width, height, 4, flipped.data(), static_cast<int>(row)) != 0;
}

std::string KeyName(SDL_Keycode key) {
  std::string name = SDL_GetKeyName(key);
  std::transform(name.begin(), name.end(), name.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return name;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Command line

const char* WindowUsage() {
  return "window options (the window is the default when a display exists):\n"
         "  --size WxH               window size in pixels (default: 1280x720)\n"
         "  --screenshot SECONDS PATH  save a PNG of the frame at that time of the run\n"
         "                           (repeatable; without --script or --run the run ends\n"
         "                           after the last one)\n"
         "  --record PATH            write the session as a playtest script\n"
         "  --offscreen              render without a display (implied by --screenshot\n"
         "                           and --record when there is none)\n";
}

std::string TakeWindowOptions(std::vector<std::string>& args, WindowOptions& out) {
  std::vector<std::string> rest;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto need = [&](std::size_t n) { return i + n < args.size(); };
    if (a == "--size") {
      if (!need(1)) return "'--size' needs WIDTHxHEIGHT";
      int w = 0, h = 0;
      char x = 0, extra = 0;
      if (std::sscanf(args[++i].c_str(), "%d%c%d%c", &w, &x, &h, &extra) != 3 || x != 'x' ||
          w < 64 || h < 64 || w > 8192 || h > 8192)
        return "'--size' needs WIDTHxHEIGHT between 64 and 8192, not '" + args[i] + "'";
      out.width = w;
      out.height = h;
    } else if (a == "--screenshot") {
      if (!need(2)) return "'--screenshot' needs SECONDS and PATH";
      char* end = nullptr;
      const double s = std::strtod(args[i + 1].c_str(), &end);
      if (args[i + 1].empty() || *end || !std::isfinite(s) || s < 0)
        return "'--screenshot' needs a number of seconds, not '" + args[i + 1] + "'";
      if (args[i + 2].empty()) return "'--screenshot' needs a PATH";
      out.screenshots.emplace_back(s, args[i + 2]);
      i += 2;
    } else if (a == "--record") {
      if (!need(1) || args[i + 1].empty()) return "'--record' needs a PATH";
      out.record = args[++i];
    } else if (a == "--offscreen") {
      out.offscreen = true;
    } else {
      rest.push_back(a);
    }
  }
  std::stable_sort(out.screenshots.begin(), out.screenshots.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  args = std::move(rest);
  return {};
}

bool DisplayAvailable(WindowOptions& options) {
  auto set = [](const char* name) {
    const char* v = std::getenv(name);
    return v && *v;
  };
  if (options.offscreen) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");  // nobody listens to an offscreen run
    return true;
  }
  if (set("SDL_VIDEODRIVER") || set("DISPLAY") || set("WAYLAND_DISPLAY")) return true;
  if (!options.screenshots.empty() || !options.record.empty()) {
    options.offscreen = true;
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    return true;
  }
  return false;
}

// ---------------------------------------------------------------------------------------------
// The player

class Player {
 public:
  Player(const runner::Options& options, const WindowOptions& window, bool endAfterShots,
         std::ostream& out, std::ostream& err)
      : options_(options), window_(window), endAfterShots_(endAfterShots), out_(out), err_(err) {}
  ~Player();

  bool Open(std::string& why);
  bool Frame(eng::World& world);
  void Finish();
  // The scene the run starts in, before any frame moves it on (a splash loads the menu itself).
  void NoteStart(const eng::World& world) { startScene_ = world.activeSceneName(); }

 private:
  enum class Drag { None, Button, Slider, Scrollbar, Content, Joystick, Look };

  void Events(eng::World& world);
  void PointerDown(eng::World& world, glm::vec2 p);
  void PointerUp(eng::World& world, glm::vec2 p);
  void PointerMove(eng::World& world, glm::vec2 p, glm::vec2 delta);
  void SetDragValue(eng::World& world, glm::vec2 p);
  void ScrollTo(eng::SceneObject& barObject, float value);
  bool Wheel(glm::vec2 wheel);
  void Key(eng::World& world, SDL_Keycode key, bool down);
  void Act(eng::World& world, bool escape);
  void UpdateAxes(eng::World& world);
  bool ClickButton(eng::World& world, eng::SceneObject& o);
  void CallSdk(eng::World& world, const char* op);
  void Overlays(eng::World& world, ImDrawList& list);
  bool ControlsShown(eng::World& world) const;
  void Record(const std::string& line) {
    if (!window_.record.empty()) recorder_.Step(frame_, line);
  }
  std::string startScene_;

  runner::Options options_;
  WindowOptions window_;
  bool endAfterShots_;
  std::ostream& out_;
  std::ostream& err_;
  SDL_Window* sdlWindow_ = nullptr;
  SDL_GLContext context_ = nullptr;
  bool imgui_ = false;
  bool vsync_ = false;
  GlApi gl_;
  std::unique_ptr<SceneRenderer> scene_;
  std::unique_ptr<UiPainter> painter_;
  std::unique_ptr<UiRenderer> ui_;
  std::unique_ptr<Synth> synth_;
#ifdef __EMSCRIPTEN__
  std::unique_ptr<web::WebFrame> web_;
#endif
  ImFont* font_ = nullptr;
  Recorder recorder_;
  ViewAdjust view_;

  long long frame_ = 0;
  std::size_t nextShot_ = 0;
  bool shotRequested_ = false;
  int shotCount_ = 0;
  std::chrono::steady_clock::time_point last_;
  std::size_t urlsHandled_ = 0;

  // Pointer state: what went down where, and what is being dragged.
  glm::vec2 pointer_{-1.0f};
  Drag drag_ = Drag::None;
  eng::ObjectHandle held_;
  glm::vec2 stickCenter_{0.0f}, stick_{0.0f};
  // Dragging a scrolled view's content: where it started, the value then, the pixels it travels.
  glm::vec2 contentFrom_{0.0f};
  float contentValue_ = 0.0f, contentTravel_ = 0.0f;
  bool contentVertical_ = false;
  float stickRadius_ = 80.0f;
  std::map<SDL_Keycode, bool> keys_;
  std::map<std::string, float> axes_;  // what the player last set
  // Ad and share overlays: their buttons, and since which frame the current ad shows.
  std::string adShowing_;
  long long adSince_ = 0;
  Box adClose_, adSkip_, shareCopy_, shareClose_;
  std::size_t sharesSeen_ = 0;
  bool shareOpen_ = false;
};

bool Player::Open(std::string& why) {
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
  if (fs::exists(kFontFile)) font_ = io.Fonts->AddFontFromFileTTF(kFontFile, kFontPixels);
  if (!font_) {
    err_ << "familydays: the UI font " << kFontFile << " is missing; using the built-in one\n";
    font_ = io.Fonts->AddFontDefault();
  }
  ui_ = std::make_unique<UiRenderer>();
  if (std::string e; !ui_->Init(gl_, &e)) {
    why = "the UI renderer did not start: " + e;
    return false;
  }
  painter_ = std::make_unique<UiPainter>(font_);
  synth_ = std::make_unique<Synth>();
  if (std::string note = synth_->Open(); !note.empty()) err_ << "familydays: " << note << "\n";
  last_ = std::chrono::steady_clock::now();
  return true;
}

Player::~Player() {
  synth_.reset();
  ui_.reset();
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
  if (!window_.record.empty()) {
    std::string header = "# Recorded in the window. Replay it headless with the same store:\n";
    header += "#   familydays --headless --script FILE";
    if (!options_.scene.empty()) header += " --scene " + Quoted(options_.scene);
    if (!options_.sceneFile.empty()) header += " --scene-file " + Quoted(options_.sceneFile);
    header += "\n";
    if (!startScene_.empty()) header += "# started in " + startScene_ + "\n";
    if (!recorder_.Write(window_.record, frame_, header))
      err_ << "familydays: cannot write the recording to " << window_.record << "\n";
  }
}

bool Player::ControlsShown(eng::World& world) const {
  bool shown = false;
  world.ForEachActive([&](eng::SceneObject& o) {
    auto* c = o.GetComponent<eng::Canvas>();
    if (!shown && c && c->enabled() && o.name().ends_with("Controls") && eng::ShownOnCanvas(o))
      shown = true;
  });
  return shown;
}

bool Player::ClickButton(eng::World& world, eng::SceneObject& o) {
  (void)world;
  auto* b = o.GetComponent<eng::Button>();
  if (!b || !eng::ShownOnCanvas(o)) return false;
  const std::string path = o.path();
  if (!b->Click()) return false;
  Record("click " + Quoted(path));
  return true;
}

void Player::CallSdk(eng::World& world, const char* op) {
  auto* sdk = world.FindObjectOfType<eng::SdkRuntime>();
  if (!sdk) return;
  const std::string path = sdk->object().path();
  eng::CallOperation(*sdk, op, {});
  Record("call " + Quoted(path) + " SdkRuntime " + op);
}

void Player::Act(eng::World& world, bool escape) {
  // Space / E: the top-most usable control of an on-screen control overlay (ride, hold, next);
  // Escape: the top-most pause, resume, back, close or no button.
  const auto& drawn = painter_->drawn();
  for (auto it = drawn.rbegin(); it != drawn.rend(); ++it) {
    if (it->kind != WidgetKind::Button || !it->object) continue;
    eng::SceneObject& o = *it->object;
    auto* b = o.GetComponent<eng::Button>();
    if (!b || !b->interactable) continue;
    if (escape) {
      static constexpr const char* kNames[] = {"Pause", "Resume", "Back", "Close", "No", "Cancel"};
      if (std::none_of(std::begin(kNames), std::end(kNames),
                       [&](const char* n) { return o.name() == n; }))
        continue;
    } else {
      eng::Canvas* canvas = eng::CanvasOf(o);
      const bool control = canvas && canvas->object().name().ends_with("Controls");
      if (!control && o.name() != "NextDialog" && o.name() != "Skip") continue;
    }
    if (ClickButton(world, o)) return;
  }
}

void Player::Key(eng::World& world, SDL_Keycode key, bool down) {
  keys_[key] = down;
  const std::string name = KeyName(key);
  if (!name.empty()) {
    world.input().SetKey(name, down);
    Record("key " + Quoted(name) + (down ? " down" : " up"));
  }
  if (!down) return;
  if (key == SDLK_SPACE || key == SDLK_e) Act(world, false);
  if (key == SDLK_ESCAPE) Act(world, true);
  if (key == SDLK_F12) shotRequested_ = true;
}

void Player::UpdateAxes(eng::World& world) {
  auto held = [&](std::initializer_list<SDL_Keycode> ks) {
    for (SDL_Keycode k : ks)
      if (keys_[k]) return 1.0f;
    return 0.0f;
  };
  std::map<std::string, float> want;
  want["Horizontal"] = held({SDLK_d, SDLK_RIGHT}) - held({SDLK_a, SDLK_LEFT});
  want["Vertical"] = held({SDLK_w, SDLK_UP}) - held({SDLK_s, SDLK_DOWN});
  want["Lift"] = held({SDLK_r, SDLK_PAGEUP}) - held({SDLK_f, SDLK_PAGEDOWN});
  if (drag_ == Drag::Joystick) {
    want["Horizontal"] = std::clamp(want["Horizontal"] + stick_.x, -1.0f, 1.0f);
    want["Vertical"] = std::clamp(want["Vertical"] + stick_.y, -1.0f, 1.0f);
  }
  for (auto& [axis, value] : want) {
    auto it = axes_.find(axis);
    if (it == axes_.end() ? value == 0.0f : it->second == value) continue;
    axes_[axis] = value;
    world.input().SetAxis(axis, value);
    Record("axis " + axis + " " + Exact(value));
  }
}

void Player::SetDragValue(eng::World& world, glm::vec2 p) {
  (void)world;
  if (!held_) return;
  eng::SceneObject& o = *held_;
  const DrawnWidget* w = nullptr;
  for (const auto& d : painter_->drawn())
    if (d.object == held_ && (d.kind == WidgetKind::Slider || d.kind == WidgetKind::Scrollbar))
      w = &d;
  if (!w) return;
  if (auto* s = o.GetComponent<eng::Slider>(); s && drag_ == Drag::Slider) {
    const float pad = 14.0f * painter_->scale();
    const float span = std::max(1.0f, w->box.size().x - 2 * pad);
    const float t = std::clamp((p.x - w->box.min.x - pad) / span, 0.0f, 1.0f);
    float v = s->minValue + (s->maxValue - s->minValue) * t;
    if (s->wholeNumbers) v = std::round(v);
    if (v == s->value) return;
    s->SetValue(v);
    Record("call " + Quoted(o.path()) + " Slider SetValue " + Exact(v));
  } else if (o.GetComponent<eng::Scrollbar>() && drag_ == Drag::Scrollbar) {
    // The handle's middle follows the pointer along the track.
    const int axis = w->vertical ? 1 : 0;
    const float span = w->box.size()[axis], handle = span * w->handle;
    const float free = std::max(1.0f, span - handle);
    ScrollTo(o, std::clamp((p[axis] - w->box.min[axis] - handle * 0.5f) / free, 0.0f, 1.0f));
  }
}

void Player::ScrollTo(eng::SceneObject& barObject, float value) {
  auto* bar = barObject.GetComponent<eng::Scrollbar>();
  value = std::clamp(value, 0.0f, 1.0f);
  if (!bar || value == bar->value) return;
  bar->SetValue(value);
  Record("call " + Quoted(barObject.path()) + " Scrollbar SetValue " + Exact(value));
}

// The wheel over a scrolled view moves its content by a quarter of the view a notch; anywhere
// else it zooms the world view (false).
bool Player::Wheel(glm::vec2 wheel) {
  const DrawnWidget* view = painter_->ScrollAt(pointer_);
  if (!view || !view->object) return false;
  auto* bar = view->object->GetComponent<eng::Scrollbar>();
  if (!bar) return false;
  if (view->travel > 0.0f) {
    const float notches = view->vertical ? -wheel.y : -wheel.y + wheel.x;
    const float length = view->box.size()[view->vertical ? 1 : 0];
    ScrollTo(*view->object, bar->value + notches * 0.25f * length / view->travel);
  }
  return true;
}

void Player::PointerDown(eng::World& world, glm::vec2 p) {
  world.input().SetPointerButton(0, true);
  Record("pointer 0 down");
  // The player's own overlays lie above every canvas.
  if (!adShowing_.empty()) {
    if (adClose_.Contains(p)) CallSdk(world, "CloseAd");
    if (adSkip_.Contains(p)) CallSdk(world, "SkipVideo");
    return;
  }
  if (shareOpen_) {
    if (shareCopy_.Contains(p)) {
      auto* sdk = world.FindObjectOfType<eng::SdkRuntime>();
      if (sdk && !sdk->shareSheet().started().empty())
        SDL_SetClipboardText(
            sdk->shareSheet().started().back().extra(eng::AndroidIntent::EXTRA_TEXT).c_str());
    }
    if (shareClose_.Contains(p)) shareOpen_ = false;
    return;
  }
  if (const DrawnWidget* w = painter_->Hit(p)) {
    held_ = w->object;
    eng::SceneObject& o = *w->object;
    if (w->kind == WidgetKind::Button) {
      drag_ = Drag::Button;
      auto* b = o.GetComponent<eng::Button>();
      if (b && b->Press()) Record("press " + Quoted(o.path()));
    } else if (w->kind == WidgetKind::Slider || w->kind == WidgetKind::Scrollbar) {
      drag_ = w->kind == WidgetKind::Slider ? Drag::Slider : Drag::Scrollbar;
      SetDragValue(world, p);
    } else if (w->kind == WidgetKind::ScrollView) {
      // Content dragged by hand moves with the pointer.
      auto* bar = o.GetComponent<eng::Scrollbar>();
      drag_ = bar ? Drag::Content : Drag::None;
      contentFrom_ = p;
      contentValue_ = bar ? bar->value : 0.0f;
      contentTravel_ = w->travel;
      contentVertical_ = w->vertical;
    } else {
      drag_ = Drag::None;  // an image takes the pointer and does nothing
      held_.reset();
    }
    return;
  }
  if (ControlsShown(world) && glm::length(p - stickCenter_) <= stickRadius_ * 1.3f) {
    drag_ = Drag::Joystick;
    PointerMove(world, p, {0, 0});
    return;
  }
  drag_ = Drag::Look;
}

void Player::PointerUp(eng::World& world, glm::vec2 p) {
  world.input().SetPointerButton(0, false);
  Record("pointer 0 up");
  if (drag_ == Drag::Button && held_) {
    eng::SceneObject& o = *held_;
    const std::string path = o.path();
    auto* b = o.GetComponent<eng::Button>();
    if (b && b->pressed() && b->Release()) Record("release " + Quoted(path));
    const DrawnWidget* w = painter_->Hit(p);
    if (held_ && w && w->object == held_) ClickButton(world, *held_);
  }
  if (drag_ == Drag::Joystick) stick_ = {0, 0};
  drag_ = Drag::None;
  held_.reset();
}

void Player::PointerMove(eng::World& world, glm::vec2 p, glm::vec2 delta) {
  pointer_ = p;
  switch (drag_) {
    case Drag::Slider:
    case Drag::Scrollbar:
      SetDragValue(world, p);
      break;
    case Drag::Content:
      if (held_ && contentTravel_ > 0.0f) {
        const int axis = contentVertical_ ? 1 : 0;
        ScrollTo(*held_, contentValue_ - (p[axis] - contentFrom_[axis]) / contentTravel_);
      }
      break;
    case Drag::Joystick: {
      glm::vec2 d = (p - stickCenter_) / stickRadius_;
      if (glm::length(d) > 1.0f) d = glm::normalize(d);
      // Screen y runs down; pushing up walks forward. Steps of 0.05 keep recorded values short.
      stick_ = glm::round(glm::vec2(d.x, -d.y) * 20.0f) / 20.0f;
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

void Player::Events(eng::World& world) {
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT:
        world.RequestQuit();
        break;
      case SDL_KEYDOWN:
      case SDL_KEYUP:
        if (!e.key.repeat) Key(world, e.key.keysym.sym, e.type == SDL_KEYDOWN);
        break;
      case SDL_MOUSEBUTTONDOWN:
        if (e.button.button == SDL_BUTTON_LEFT) PointerDown(world, {e.button.x, e.button.y});
        break;
      case SDL_MOUSEBUTTONUP:
        if (e.button.button == SDL_BUTTON_LEFT) PointerUp(world, {e.button.x, e.button.y});
        break;
      case SDL_MOUSEMOTION:
        PointerMove(world, {e.motion.x, e.motion.y}, {e.motion.xrel, e.motion.yrel});
        break;
      case SDL_MOUSEWHEEL:
        if (!Wheel({static_cast<float>(e.wheel.x), static_cast<float>(e.wheel.y)}))
          view_.zoom = std::clamp(view_.zoom - static_cast<float>(e.wheel.y) * 0.8f, -3.0f, 30.0f);
        break;
      default:
        break;
    }
  }
  UpdateAxes(world);
}

void Player::Overlays(eng::World& world, ImDrawList& list) {
  const float s = painter_->scale();
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(sdlWindow_, &w, &h);
  const glm::vec2 size(static_cast<float>(w), static_cast<float>(h));

  // The touch joystick of the control overlays.
  stickRadius_ = 80.0f * s;
  stickCenter_ = {130.0f * s, size.y - 130.0f * s};
  if (ControlsShown(world)) {
    list.AddCircleFilled(ImVec2(stickCenter_.x, stickCenter_.y), stickRadius_,
                         IM_COL32(20, 30, 50, 120), 40);
    list.AddCircle(ImVec2(stickCenter_.x, stickCenter_.y), stickRadius_,
                   IM_COL32(200, 220, 255, 170), 40, 3 * s);
    const glm::vec2 knob = stickCenter_ + glm::vec2(stick_.x, -stick_.y) * stickRadius_;
    list.AddCircleFilled(ImVec2(knob.x, knob.y), 32.0f * s, IM_COL32(200, 220, 255, 200), 30);
  }

  // Navigation markers toward their current targets.
  for (auto* nav : world.FindObjectsOfType<eng::NavigationMarkerSystem>()) {
    if (!nav->enabled() || !nav->tracking || !scene_->hadCamera()) continue;
    glm::vec3 from = nav->playerController ? nav->playerController->transform().position()
                                           : nav->object().transform().position();
    glm::vec4 clip = scene_->viewProjection() *
                     glm::vec4(from + nav->targetDirection * nav->targetDistance, 1.0f);
    glm::vec2 ndc =
        clip.w > 0.01f ? glm::vec2(clip) / clip.w : glm::vec2(0.0f, clip.w < 0 ? -1.0f : 1.0f);
    glm::vec2 p = {(ndc.x * 0.5f + 0.5f) * size.x, (0.5f - ndc.y * 0.5f) * size.y};
    const float m = 40.0f * s;
    p = glm::clamp(p, glm::vec2(m), size - glm::vec2(m));
    list.AddTriangleFilled(ImVec2(p.x, p.y + 18 * s), ImVec2(p.x - 14 * s, p.y - 10 * s),
                           ImVec2(p.x + 14 * s, p.y - 10 * s), IM_COL32(255, 200, 40, 240));
    char text[32];
    std::snprintf(text, sizeof text, "%.0f m", static_cast<double>(nav->targetDistance));
    painter_->Text(list, {p.x, p.y - 26 * s}, 18 * s, IM_COL32(255, 230, 150, 255), text);
  }

  // The simulated ads: an interstitial closes after a delay, a rewarded video plays through.
  auto* sdk = world.FindObjectOfType<eng::SdkRuntime>();
  const std::string showing = sdk ? sdk->showing : std::string();
  if (showing != adShowing_) {
    adShowing_ = showing;
    adSince_ = frame_;
  }
  adClose_ = adSkip_ = Box{};
  if (!showing.empty()) {
    const double shown = static_cast<double>(frame_ - adSince_) * options_.step;
    const bool video =
        showing.find("ewarded") != std::string::npos || showing.find("ideo") != std::string::npos;
    list.AddRectFilled(ImVec2(0, 0), ImVec2(size.x, size.y), IM_COL32(5, 5, 10, 235));
    painter_->Text(list, size * 0.5f - glm::vec2(0, 60 * s), 34 * s, IM_COL32(255, 255, 255, 255),
                   video ? "Rewarded video" : "Advertisement");
    painter_->Text(list, size * 0.5f, 20 * s, IM_COL32(170, 180, 200, 255), showing);
    if (video) {
      const float t = static_cast<float>(std::min(1.0, shown / kVideoLength));
      Box bar{{size.x * 0.25f, size.y * 0.5f + 40 * s}, {size.x * 0.75f, size.y * 0.5f + 56 * s}};
      list.AddRectFilled(ImVec2(bar.min.x, bar.min.y), ImVec2(bar.max.x, bar.max.y),
                         IM_COL32(60, 60, 70, 255), 6 * s);
      list.AddRectFilled(ImVec2(bar.min.x, bar.min.y),
                         ImVec2(bar.min.x + bar.size().x * t, bar.max.y),
                         IM_COL32(90, 200, 120, 255), 6 * s);
      adSkip_ = Box{{size.x - 180 * s, size.y - 80 * s}, {size.x - 30 * s, size.y - 30 * s}};
      list.AddRectFilled(ImVec2(adSkip_.min.x, adSkip_.min.y), ImVec2(adSkip_.max.x, adSkip_.max.y),
                         IM_COL32(90, 90, 100, 255), 8 * s);
      painter_->Text(list, adSkip_.center(), 22 * s, IM_COL32(255, 255, 255, 255), "Skip");
    } else if (shown >= kInterstitialCloseDelay) {
      adClose_ = Box{{size.x - 90 * s, 30 * s}, {size.x - 30 * s, 90 * s}};
      list.AddCircleFilled(ImVec2(adClose_.center().x, adClose_.center().y), 28 * s,
                           IM_COL32(90, 90, 100, 255));
      painter_->Text(list, adClose_.center(), 28 * s, IM_COL32(255, 255, 255, 255), "X");
    }
  }

  // The share panel shows the text handed to the share sheet, with a copy button.
  const std::size_t shares = sdk ? sdk->shareSheet().started().size() : 0;
  if (shares > sharesSeen_) shareOpen_ = true;
  sharesSeen_ = shares;
  shareCopy_ = shareClose_ = Box{};
  if (shareOpen_ && sdk && shares > 0) {
    const std::string text =
        sdk->shareSheet().started().back().extra(eng::AndroidIntent::EXTRA_TEXT);
    Box panel{{size.x * 0.2f, size.y * 0.3f}, {size.x * 0.8f, size.y * 0.7f}};
    list.AddRectFilled(ImVec2(panel.min.x, panel.min.y), ImVec2(panel.max.x, panel.max.y),
                       IM_COL32(245, 245, 250, 250), 12 * s);
    painter_->Text(list, {panel.center().x, panel.min.y + 36 * s}, 28 * s,
                   IM_COL32(30, 30, 40, 255), "Share");
    painter_->Text(list, panel.center(), 20 * s, IM_COL32(40, 40, 60, 255), text,
                   panel.size().x - 40 * s);
    shareCopy_ = Box{{panel.center().x - 210 * s, panel.max.y - 70 * s},
                     {panel.center().x - 10 * s, panel.max.y - 20 * s}};
    shareClose_ = Box{{panel.center().x + 10 * s, panel.max.y - 70 * s},
                      {panel.center().x + 210 * s, panel.max.y - 20 * s}};
    for (auto [box, caption] :
         {std::pair{shareCopy_, "Copy text"}, std::pair{shareClose_, "Close"}}) {
      list.AddRectFilled(ImVec2(box.min.x, box.min.y), ImVec2(box.max.x, box.max.y),
                         IM_COL32(52, 120, 215, 255), 8 * s);
      painter_->Text(list, box.center(), 22 * s, IM_COL32(255, 255, 255, 255), caption);
    }
  }
}

bool Player::Frame(eng::World& world) {
  ++frame_;
  if (window_.beforeEvents) window_.beforeEvents(frame_, painter_->drawn());
  Events(world);
  if (world.quitRequested()) return false;

  // A rewarded video that has played through ends as watched.
  if (!adShowing_.empty() &&
      (adShowing_.find("ewarded") != std::string::npos ||
       adShowing_.find("ideo") != std::string::npos) &&
      static_cast<double>(frame_ - adSince_) * options_.step >= kVideoLength)
    CallSdk(world, "FinishVideo");

  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(sdlWindow_, &w, &h);
  scene_->Draw(world, w, h, world.app().qualityLevel(), view_);

  ImGuiIO& io = ImGui::GetIO();
  io.DisplaySize = ImVec2(static_cast<float>(w), static_cast<float>(h));
  io.DeltaTime = static_cast<float>(options_.step);
  ImGui::NewFrame();
  ImDrawList& list = *ImGui::GetForegroundDrawList();
  const DrawnWidget* hover = painter_->Hit(pointer_);
  painter_->Draw(world, list, {static_cast<float>(w), static_cast<float>(h)},
                 hover && hover->object ? hover->object.get() : nullptr, held_.get());
  Overlays(world, list);
  ImGui::Render();
  ui_->Render(*ImGui::GetDrawData(), w, h);

  const double now = static_cast<double>(frame_) * options_.step;
  while (nextShot_ < window_.screenshots.size() &&
         window_.screenshots[nextShot_].first <= now + 1e-9) {
    const std::string& path = window_.screenshots[nextShot_].second;
    if (WritePng(path, w, h))
      out_ << "screenshot " << path << "\n";
    else
      err_ << "familydays: cannot write the screenshot " << path << "\n";
    ++nextShot_;
  }
  if (shotRequested_) {
    shotRequested_ = false;
    const std::string path = (fs::path(world.app().dataFolder()) /
                              ("screenshot-" + std::to_string(++shotCount_) + ".png"))
                                 .string();
    if (WritePng(path, w, h)) world.log().Info("Screenshot saved: " + path);
  }
  SDL_GL_SwapWindow(sdlWindow_);
  // Offscreen, a swap does not wait for the display: without a finish the driver queues frame
  // after frame and memory grows without bound. A measured frame also ends when its pixels are
  // done.
  if (window_.frameTimes || window_.offscreen) glFinish();

  // Addresses the game opened go to the desktop (never through a shell); not when offscreen.
  const auto& urls = world.app().openedURLs();
  for (; urlsHandled_ < urls.size(); ++urlsHandled_)
    if (!window_.offscreen) SDL_OpenURL(urls[urlsHandled_].c_str());

  synth_->Update(world);

#ifdef __EMSCRIPTEN__
  web_->End(world, painter_->drawn());  // the browser paces the frames
#endif
  const auto end = std::chrono::steady_clock::now();
  if (!window_.offscreen && !vsync_) {
    const auto due = last_ + std::chrono::duration<double>(options_.step);
    if (end < due)
      SDL_Delay(static_cast<Uint32>(std::chrono::duration<double, std::milli>(due - end).count()));
  }
  const auto done = std::chrono::steady_clock::now();
  if (window_.frameTimes)
    window_.frameTimes->push_back(std::chrono::duration<double, std::milli>(done - last_).count());
  last_ = done;

  // Screenshots alone (no script, no run time) end the run after the last one.
  if (endAfterShots_ && nextShot_ == window_.screenshots.size()) return false;
  return true;
}

// ---------------------------------------------------------------------------------------------

WindowedRun::WindowedRun(runner::Options options, const WindowOptions& window, std::ostream& out,
                         std::ostream& err)
    : options_(std::move(options)), window_(window), out_(out), err_(err) {}

WindowedRun::~WindowedRun() {
  // The world goes before the window it was drawn in.
  runner_.reset();
  player_.reset();
}

bool WindowedRun::Start(bool* opened) {
  runner::Options windowed = options_;
  // A window plays until it is closed unless a script or a run time says otherwise; offscreen,
  // nobody closes it, so an open-ended run keeps the runner's limit.
  const bool openEnded = !options_.runSeconds && !options_.scriptText && options_.script.empty();
  if (openEnded && !window_.offscreen) windowed.runSeconds = 1e9;
  player_ = std::make_unique<Player>(windowed, window_, openEnded && !window_.screenshots.empty(),
                                     out_, err_);
  std::string why;
  if (!player_->Open(why)) {
    player_.reset();
    err_ << "familydays: " << why << "; running headless\n";
    if (opened) *opened = false;
    runner_ = std::make_unique<runner::Runner>(options_, out_, err_);
    return runner_->Start();
  }
  if (opened) *opened = true;
  Player* p = player_.get();
  windowed.onFrame = [p](eng::World& world) { return p->Frame(world); };
  runner_ = std::make_unique<runner::Runner>(windowed, out_, err_);
  if (!runner_->Start()) return false;
  if (runner_->world()) p->NoteStart(*runner_->world());
  return true;
}

bool WindowedRun::Advance() {
  return runner_->Advance();
}

int WindowedRun::Finish() {
  const int code = runner_->Finish();
  if (player_) player_->Finish();
  return code;
}

int RunWindowed(runner::Options options, const WindowOptions& window, std::ostream& out,
                std::ostream& err, bool* opened) {
  WindowedRun run(std::move(options), window, out, err);
  if (run.Start(opened))
    while (run.Advance()) {
    }
  return run.Finish();
}

int Main(int argc, char** argv) {
  std::vector<std::string> args(argv, argv + argc);
  WindowOptions windowOptions;
  if (std::string e = TakeWindowOptions(args, windowOptions); !e.empty()) {
    std::cerr << "familydays: " << e << " (see --help)\n";
    return runner::kExitUsage;
  }
  std::vector<const char*> rest;
  for (const std::string& a : args) rest.push_back(a.c_str());
  runner::Options options;
  if (std::string e = runner::ParseCommandLine(static_cast<int>(rest.size()), rest.data(), options);
      !e.empty()) {
    std::cerr << "familydays: " << e << " (see --help)\n";
    return runner::kExitUsage;
  }
  if (options.help) {
    std::cout << runner::Usage() << WindowUsage();
    return runner::kExitOk;
  }
  if (options.headless && (!windowOptions.screenshots.empty() || !windowOptions.record.empty()))
    std::cerr << "familydays: --screenshot and --record need the window; ignored with --headless\n";
  if (!options.headless) {
    if (DisplayAvailable(windowOptions))
      return RunWindowed(options, windowOptions, std::cout, std::cerr);
    std::cerr << "familydays: no display; running headless\n";
  }
  runner::Runner r(options, std::cout, std::cerr);
  return r.Run();
}

}  // namespace window
