#include "player/web/WebPlatform.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/Ui.h"
#include "engine/world/World.h"
#include "player/window/SceneRenderer.h"
#include "player/window/UiPainter.h"

namespace web {

namespace {

// The store's folder goes to IndexedDB only through FS.syncfs; one runs at a time, and a request
// during one runs once more after it, so the last commit always lands. The page's scripts (and
// the browser test) read `Module['fdStoreIdle']()`.
// clang-format off
using LoadedFn = void (*)(void*, int);  // EM_JS reads plain parameter types only

// Runs once per page: FS.mkdir throws when the folder already exists, and a second call would add
// the page listeners again.
EM_JS(void, MountStoreJs, (const char* folder, LoadedFn done, void* arg), {
  const dir = UTF8ToString(folder);
  FS.mkdir(dir);
  FS.mount(IDBFS, {}, dir);
  let busy = false, again = false;
  Module['fdSyncs'] = 0;
  Module['fdSyncStore'] = function() {
    // Requests during a sync collapse into one flag: three of them still cause one further run.
    if (busy) { again = true; return; }
    busy = true;
    // False copies memory out to IndexedDB; the load further down passes true for the other
    // direction.
    FS.syncfs(false, function(e) {
      // Cleared before the rerun below, which would otherwise find `busy` still set, note itself
      // in `again` and never start.
      busy = false;
      if (e) console.error('store sync failed: ' + e);
      else Module['fdSyncs']++;
      if (again) { again = false; Module['fdSyncStore'](); }
    });
  };
  Module['fdStoreIdle'] = function() { return !busy && !again; };
  // Hidden or closed pages may never draw again: whatever is still in memory goes now.
  document.addEventListener('visibilitychange', function() {
    if (document.visibilityState === 'hidden') Module['fdSyncStore']();
  });
  window.addEventListener('pagehide', function() { Module['fdSyncStore'](); });
  FS.syncfs(true, function(error) {
    if (error) console.error('store load failed: ' + error);
    // `done` is an index into the function table and 'vii' its signature: no result, two integers.
    // It is called after a failed load too, so the game starts either way.
    dynCall('vii', done, [arg, error ? 0 : 1]);
  });
});

EM_JS(void, SyncStoreJs, (), { Module['fdSyncStore'](); });

// The sound stops while the page is hidden (another tab in front, the phone's home screen) and
// starts again when it shows; the game itself stops with the browser's frames. SDL makes the
// audio context when the sound opens.
EM_JS(void, AudioFollowsPageJs, (), {
  function context() { return Module['SDL2'] && Module['SDL2'].audioContext; }
  function follow() {
    const ctx = context();
    if (!ctx) return;
    if (document.visibilityState === 'hidden') {
      if (ctx.state === 'running') ctx.suspend();
    } else if (ctx.state === 'suspended') {
      ctx.resume();
    }
  }
  document.addEventListener('visibilitychange', follow);
  window.addEventListener('pageshow', follow);
  Module['fdAudioState'] = function() { const ctx = context(); return ctx ? ctx.state : 'none'; };
});

EM_JS(int, SceneFilesReadyJs, (const char* file), {
  return Module['fdSceneReady'](UTF8ToString(file));
});

EM_JS(void, ClockJs, (double game), { Module['fdClock'] = [ game, performance.now() ]; });

EM_JS(void, PublishJs, (const char* json, int first), {
  Module['fdState'] = JSON.parse(UTF8ToString(json));
  if (first) {
    Module['fdFirstFrameMs'] = performance.now();
    if (Module['onFirstFrame']) Module['onFirstFrame']();
  }
});
// clang-format on

void Quote(std::string& out, const std::string& text) {
  out += '"';
  for (unsigned char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\u%04x", c);
      out += buf;
    } else {
      out += static_cast<char>(c);
    }
  }
  out += '"';
}

// A box's fields in page pixels: ,"x":..,"y":..,"w":..,"h":..
void Place(std::string& out, const window::Box& box, double toCss) {
  char text[128];
  std::snprintf(text, sizeof text, ",\"x\":%.1f,\"y\":%.1f,\"w\":%.1f,\"h\":%.1f",
                box.min.x * toCss, box.min.y * toCss, box.size().x * toCss, box.size().y * toCss);
  out += text;
}

const char* KindName(window::WidgetKind kind) {
  switch (kind) {
    case window::WidgetKind::Button:
      return "button";
    case window::WidgetKind::Slider:
      return "slider";
    case window::WidgetKind::Scrollbar:
      return "scrollbar";
    case window::WidgetKind::Image:
      return "image";
    case window::WidgetKind::ScrollView:
      return "scrollview";
  }
  return "?";
}

}  // namespace

// The canvas has at most two device pixels a page pixel: at a phone's three the browser fills
// and composites more than twice the pixels for text that is sharp at two already (riding at a
// 4x slower CPU measured 17 - 23 frames a second at three against 41 - 44 at two).
float TopRatio() {
  return static_cast<float>(std::min(emscripten_get_device_pixel_ratio(), 2.0));
}

bool SceneFilesReady(const std::string& file) {
  return SceneFilesReadyJs(file.c_str()) != 0;
}

void MountStore(void (*loaded)(void* arg, bool ok), void* arg) {
  // The callback crosses JavaScript as a table index; the pair travels in a heap cell.
  struct Call {
    void (*loaded)(void*, bool);
    void* arg;
  };
  MountStoreJs(
      kStoreFolder,
      [](void* cell, int ok) {
        // Takes the cell back from JavaScript, so it is freed after the callback returns. The
        // lambda captures nothing, which lets it pass as a plain function pointer.
        std::unique_ptr<Call> call(static_cast<Call*>(cell));
        call->loaded(call->arg, ok != 0);
      },
      new Call{loaded, arg});
}

WebFrame::WebFrame(SDL_Window* window) : window_(window) {
  AudioFollowsPageJs();
  Fit();
}

void WebFrame::Fit() {
  double cssWidth = 0, cssHeight = 0;
  emscripten_get_element_css_size("#canvas", &cssWidth, &cssHeight);
  const double ratio = wanted_ > 0.0f ? wanted_ : TopRatio();
  const int w = std::max(1, static_cast<int>(std::lround(cssWidth * ratio)));
  const int h = std::max(1, static_cast<int>(std::lround(cssHeight * ratio)));
  int now = 0, nowH = 0;
  SDL_GetWindowSize(window_, &now, &nowH);
  // The window is the canvas in device pixels; SDL scales pointer positions from the page's.
  if (w != now || h != nowH) SDL_SetWindowSize(window_, w, h);
  ratio_ = cssWidth > 0 ? static_cast<float>(w / cssWidth) : static_cast<float>(ratio);
}

void WebFrame::Publish(eng::World& world, const window::UiPainter& painter,
                       const window::ViewAdjust& view, bool joystick) {
  double cssWidth = 0, cssHeight = 0;
  emscripten_get_element_css_size("#canvas", &cssWidth, &cssHeight);
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  const double toCss = w > 0 ? cssWidth / w : 1.0;
  std::string json = "{\"scene\":";
  Quote(json, world.activeSceneName());
  // An item of a list: its separator and its object's path.
  bool first = true;
  auto item = [&](const eng::SceneObject& o) {
    if (!first) json += ',';
    first = false;
    json += "{\"path\":";
    Quote(json, o.path());
  };
  json += ",\"widgets\":[";
  for (const window::DrawnWidget& d : painter.drawn()) {
    if (!d.object) continue;
    item(*d.object);
    json += ",\"kind\":\"";
    json += KindName(d.kind);
    json += '"';
    Place(json, d.box, toCss);
    json += '}';
  }
  // Each drawn text at the size it was drawn, for the page's size checks.
  json += "],\"texts\":[";
  first = true;
  for (const window::DrawnText& t : painter.texts()) {
    if (!t.object) continue;
    item(*t.object);
    json += ",\"text\":";
    Quote(json, t.text);
    char size[32];
    std::snprintf(size, sizeof size, ",\"size\":%.1f", t.size * toCss);
    json += size;
    Place(json, t.box, toCss);
    json += '}';
  }
  json += "]";
  // Where the player stands and how far a drag has turned the view, so a test can tell walking
  // from looking.
  char at[160];
  if (const eng::SceneObject* o = world.FindWithTag("Player")) {
    const glm::vec3 p = o->transform().position();
    std::snprintf(at, sizeof at, ",\"player\":[%.3f,%.3f,%.3f]", p.x, p.y, p.z);
    json += at;
  }
  std::snprintf(at, sizeof at, ",\"view\":[%.2f,%.2f]", view.yaw, view.pitch);
  json += at;
  if (joystick) {
    json += ",\"joystick\":{\"kind\":\"joystick\"";
    Place(json, painter.Joystick(), toCss);
    json += '}';
  }
  json += ",\"labels\":{";
  first = true;
  world.ForEachActive([&](eng::SceneObject& o) {
    auto* label = o.GetComponent<eng::Label>();
    if (!label || !label->enabled() || !eng::ShownOnCanvas(o)) return;
    if (!first) json += ',';
    first = false;
    Quote(json, o.path());
    json += ':';
    Quote(json, label->text);
  });
  json += "}}";
  if (json == published_ && frames_ > 1) return;
  published_ = json;
  PublishJs(json.c_str(), frames_ == 1 ? 1 : 0);
}

void WebFrame::End(eng::World& world, const window::UiPainter& painter,
                   const window::ViewAdjust& view, bool joystick) {
  ++frames_;
  eng::KeyValueStore& store = world.store();
  if (listened_ != &store) {
    listened_ = &store;
    store.SetCommitListener(
        [this](const std::vector<eng::KeyValueStore::Entry>&) { committed_ = true; });
  }
  if (committed_) {
    committed_ = false;
    SyncStoreJs();
  }
  ClockJs(world.time().unscaledTime);  // game seconds beside the page's clock
  Publish(world, painter, view, joystick);
  Fit();
}

}  // namespace web
