/*
 * An in-game tool for looking at and editing the running scene, made of two ImGui windows and
 * outlines over the world. Event sees the window's input first and turns left clicks on the game
 * into picks. Pick depends on the matrix and screen size that Draw stored for the last frame.
 * Picks and clicks in the tree both end in Select, and the selected handle then steers the tree's
 * highlight, the outlines and the field editor. Fields shows component values as text and sends
 * changes through runner::EditField. Attach must have succeeded before Event reacts to anything,
 * F1 included.
 */
#include "player/window/Inspector.h"

#include <SDL.h>
#include <imgui.h>
#ifndef __EMSCRIPTEN__
#include <backends/imgui_impl_sdl.h>
#endif

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <limits>

#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Shapes.h"
#include "engine/world/World.h"
#include "player/runner/FieldEdit.h"
#include "player/window/UiPainter.h"

namespace window {

namespace {

// Four seconds at 60 frames a second. It is also the number of bar slots across the graph.
constexpr std::size_t kFrameHistory = 240;
constexpr std::size_t kEditBytes = 1024;
constexpr float kTextPixels = 15.0f;  // the game's font is sized for players; this is for makers

// The scale belongs to the current ImGui window, so this has to be called after Begin in each one.
// A font of 30 pixels gets a scale of 0.5.
void SmallText() {
  ImGui::SetWindowFontScale(kTextPixels / ImGui::GetFont()->FontSize);
}

ImU32 Rgba(int r, int g, int b, int a = 255) {
  return IM_COL32(r, g, b, a);
}

// Finds the search text anywhere in the name, ignoring case; an empty search matches every name.
bool Matches(const std::string& name, const char* search) {
  if (!*search) return true;
  std::string a = name, b = search;
  for (char& c : a) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (char& c : b) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return a.find(b) != std::string::npos;
}

// A world point on screen, or false when it lies behind the camera.
bool ToScreen(const glm::mat4& vp, glm::vec2 screen, glm::vec3 p, ImVec2& out) {
  const glm::vec4 clip = vp * glm::vec4(p, 1.0f);
  // Dividing by a w near zero would throw the point far away, and a negative w would mirror it
  // onto the screen. `out` is left untouched then.
  if (clip.w <= 1e-4f) return false;
  const glm::vec3 ndc = glm::vec3(clip) / clip.w;
  // Normalised coordinates run from -1 to 1 with y up, pixels from the top left with y down. On an
  // 800x600 screen (0, 0.5) becomes (400, 150).
  out = ImVec2((ndc.x * 0.5f + 0.5f) * screen.x, (0.5f - ndc.y * 0.5f) * screen.y);
  return true;
}

void Box3(ImDrawList& list, const glm::mat4& vp, glm::vec2 screen, const eng::phys::Aabb& b,
          ImU32 color, float thickness) {
  glm::vec3 corner[8];
  // The bits of the index choose the side: bit 0 for x, bit 1 for y, bit 2 for z. Corner 5 is max
  // x, min y, max z.
  for (int i = 0; i < 8; ++i)
    corner[i] = {i & 1 ? b.max.x : b.min.x, i & 2 ? b.max.y : b.min.y, i & 4 ? b.max.z : b.min.z};
  // The two ends of an edge differ in one bit: the first four edges run along x, the next four
  // along y, the last four along z. Reordering the corners would break this table.
  static constexpr int kEdges[12][2] = {{0, 1}, {2, 3}, {4, 5}, {6, 7}, {0, 2}, {1, 3},
                                        {4, 6}, {5, 7}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
  for (const auto& e : kEdges) {
    ImVec2 a, c;
    // An edge with either end behind the camera is dropped whole, not clipped, so a box that
    // reaches past the camera shows only some of its edges.
    if (ToScreen(vp, screen, corner[e[0]], a) && ToScreen(vp, screen, corner[e[1]], c))
      list.AddLine(a, c, color, thickness);
  }
}

// Where the ray through a screen point meets a box first (its distance), or a negative value.
float RayHit(glm::vec3 from, glm::vec3 dir, const eng::phys::Aabb& b) {
  // Cuts the ray down to the part that lies between the box's two planes on each axis. Starting
  // `near` at 0 rejects boxes behind the start and gives 0 when the ray starts inside one.
  float near = 0.0f, far = std::numeric_limits<float>::max();
  for (int k = 0; k < 3; ++k) {
    // A ray parallel to these planes never crosses them, so it misses unless it already runs
    // between them. Skipping the axis also avoids dividing by almost zero.
    if (std::abs(dir[k]) < 1e-8f) {
      if (from[k] < b.min[k] || from[k] > b.max[k]) return -1.0f;
      continue;
    }
    // From x = -5 looking along +x at a box from -1 to 1, these are 4 and 6. Looking the other way
    // along an axis swaps them, hence the exchange below.
    float t0 = (b.min[k] - from[k]) / dir[k], t1 = (b.max[k] - from[k]) / dir[k];
    if (t0 > t1) std::swap(t0, t1);
    near = std::max(near, t0);
    far = std::min(far, t1);
    if (near > far) return -1.0f;
  }
  return near;
}

}  // namespace

// Null clears the selection. The drafts in edits_ must go too: their keys hold a component number
// and a field name but not the object, so text typed for the old object would turn up in the new
// one.
void Inspector::Select(eng::SceneObject* o) {
  selected_ = o ? o->handle() : eng::ObjectHandle();
  scrollToSelected_ = true;
  edits_.clear();
}

eng::SceneObject* Inspector::selected() const {
  return selected_.get();
}

// In an Emscripten build attached_ stays false, which makes Event return at once and leaves the
// inspector closed unless SetOpen opens it.
void Inspector::Attach(SDL_Window* window, void* glContext) {
#ifndef __EMSCRIPTEN__
  attached_ = ImGui_ImplSDL2_InitForOpenGL(window, glContext);
#else
  (void)window;
  (void)glContext;
#endif
}

void Inspector::Detach() {
#ifndef __EMSCRIPTEN__
  // Shuts the backend down only if it was started; clearing the flag afterwards makes a second
  // call do nothing.
  if (attached_) ImGui_ImplSDL2_Shutdown();
#endif
  attached_ = false;
}

void Inspector::NewFrame() {
#ifndef __EMSCRIPTEN__
  if (attached_ && open_) ImGui_ImplSDL2_NewFrame();
#endif
}

bool Inspector::Event(eng::World& world, const SDL_Event& e,
                      const std::vector<DrawnWidget>& drawn) {
  if (!attached_) return false;
  if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_F1) {
    // Holding F1 sends repeated key-downs. They are taken from the game as well, but only the
    // first press toggles.
    if (!e.key.repeat) open_ = !open_;
    return true;
  }
  if (!open_) return false;
#ifndef __EMSCRIPTEN__
  // ImGui gets the event before the capture flags are read. It works those flags out in its
  // NewFrame, so below they tell what its windows wanted as of the latest frame.
  ImGui_ImplSDL2_ProcessEvent(&e);
#endif
  const ImGuiIO& io = ImGui::GetIO();
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
      if (!io.WantCaptureMouse && e.button.button == SDL_BUTTON_LEFT)
        Pick(world, {static_cast<float>(e.button.x), static_cast<float>(e.button.y)}, drawn);
      return true;  // the game's pointer stays up while the inspector picks
    case SDL_MOUSEBUTTONUP:
      return true;
    case SDL_MOUSEWHEEL:
    case SDL_MOUSEMOTION:
      return io.WantCaptureMouse;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
    case SDL_TEXTINPUT:
      return io.WantCaptureKeyboard;
    default:
      return false;
  }
}

void Inspector::Pick(eng::World& world, glm::vec2 p, const std::vector<DrawnWidget>& drawn) {
  const glm::mat4& viewProjection = viewProjection_;
  const glm::vec2 screen = screen_;
  // Widgets drawn later lie on top, so the list is searched from its end.
  for (auto it = drawn.rbegin(); it != drawn.rend(); ++it)
    if (it->object && it->box.Contains(p)) {
      Select(it->object.get());
      return;
    }
  const glm::mat4 inverse = glm::inverse(viewProjection);
  // The reverse of ToScreen: on an 800x600 screen the click (400, 150) becomes (0, 0.5).
  const glm::vec2 ndc(p.x / screen.x * 2.0f - 1.0f, 1.0f - p.y / screen.y * 2.0f);
  // The same screen point on the near plane (z = -1) and on the far plane (z = 1), taken back into
  // the world; the ray runs from the first to the second.
  const glm::vec4 a = inverse * glm::vec4(ndc, -1.0f, 1.0f),
                  b = inverse * glm::vec4(ndc, 1.0f, 1.0f);
  // These two are divided by next, so a matrix that gives no usable point ends the pick and leaves
  // the selection as it was.
  if (std::abs(a.w) < 1e-8f || std::abs(b.w) < 1e-8f) return;
  const glm::vec3 from = glm::vec3(a) / a.w, to = glm::vec3(b) / b.w;
  // Unit length makes RayHit's results world distances, so hits on different boxes can be
  // compared.
  const glm::vec3 dir = glm::normalize(to - from);
  eng::SceneObject* best = nullptr;
  float bestT = std::numeric_limits<float>::max();
  world.ForEachActive([&](eng::SceneObject& o) {
    for (auto* c : o.GetComponents<eng::Collider>()) {
      if (!c->enabled()) continue;
      // The test uses the collider's bounding box, not its exact shape, so a click just beside a
      // round collider can still pick it.
      const float t = RayHit(from, dir, eng::phys::Bounds(c->worldShape()));
      if (t >= 0.0f && t < bestT) {
        bestT = t;
        best = &o;
      }
    }
  });
  // A click that hits nothing keeps the current selection.
  if (best) Select(best);
}

void Inspector::Draw(eng::World& world, const glm::mat4& viewProjection, glm::vec2 screen,
                     double frameMs, ImDrawList& overlay) {
  // Stored before the check for open_, as is the frame time, so the graph already has its history
  // when the inspector opens.
  viewProjection_ = viewProjection;
  screen_ = screen;
  frameMs_.push_back(static_cast<float>(frameMs));
  while (frameMs_.size() > kFrameHistory) frameMs_.pop_front();
  if (!open_) return;
  Outlines(world, viewProjection, screen, overlay);

  // 45% of the screen's width up to 420 pixels: 360 on a screen 800 wide, 420 on one 1600 wide.
  // The placement is only a first suggestion; ImGui keeps what the user moves or resizes.
  const float width = std::min(420.0f, screen.x * 0.45f);
  ImGui::SetNextWindowPos(ImVec2(8, 8), ImGuiCond_FirstUseEver);
  ImGui::SetNextWindowSize(ImVec2(width, screen.y * 0.5f - 12), ImGuiCond_FirstUseEver);
  if (ImGui::Begin("Scene")) {
    SmallText();
    // The frame times as bars, 33 ms (two frames at 60 a second) high unless one was longer; the
    // line marks one frame's 16.7 ms.
    float worst = 0;
    for (float m : frameMs_) worst = std::max(worst, m);
    ImGui::Text("frame %.1f ms, worst of the last %zu: %.1f ms", frameMs, frameMs_.size(),
                static_cast<double>(worst));
    const float top = std::max(33.4f, worst), height = 36.0f;
    const ImVec2 at = ImGui::GetCursorScreenPos();
    const float span = ImGui::GetContentRegionAvail().x;
    ImDrawList& bars = *ImGui::GetWindowDrawList();
    bars.AddRectFilled(at, ImVec2(at.x + span, at.y + height), Rgba(20, 24, 30, 220));
    const float step = span / static_cast<float>(kFrameHistory);
    // The bars are aligned to the right, with the newest at the edge. With 60 frames recorded, the
    // left three quarters stay empty.
    float x = at.x + span - step * static_cast<float>(frameMs_.size());
    for (float m : frameMs_) {
      // With `top` at 33.4, a frame of 16.7 ms fills half the height, 18 pixels.
      const float h = std::min(1.0f, m / top) * height;
      bars.AddRectFilled(ImVec2(x, at.y + height - h),
                         ImVec2(x + std::max(1.0f, step), at.y + height),
                         m > 16.7f ? Rgba(240, 120, 90) : Rgba(110, 200, 120));
      x += step;
    }
    const float slot = at.y + height - 16.7f / top * height;
    bars.AddLine(ImVec2(at.x, slot), ImVec2(at.x + span, slot), Rgba(255, 255, 255, 90));
    // Shapes added to the draw list take no room in the layout. The dummy item reserves it, so the
    // checkboxes land below the graph.
    ImGui::Dummy(ImVec2(span, height));
    ImGui::Checkbox("Physics bodies", &bodies_);
    ImGui::SameLine();
    ImGui::Checkbox("Trigger zones", &triggers_);
    ImGui::SetNextItemWidth(-1);
    ImGui::InputTextWithHint("##search", "search by name", search_, sizeof search_);
    ImGui::Separator();
    Tree(world);
  }
  // End belongs outside the `if`: ImGui wants it even when Begin returns false for a collapsed
  // window.
  ImGui::End();

  ImGui::SetNextWindowPos(ImVec2(8, screen.y * 0.5f + 4), ImGuiCond_FirstUseEver);
  ImGui::SetNextWindowSize(ImVec2(width, screen.y * 0.5f - 12), ImGuiCond_FirstUseEver);
  if (ImGui::Begin("Inspector")) {
    SmallText();
    if (eng::SceneObject* o = selected_.get())
      Fields(world, *o);
    else
      ImGui::TextWrapped("Select an object in the tree, or click one in the game.");
  }
  ImGui::End();
}

void Inspector::Tree(eng::World& world) {
  ImGui::BeginChild("tree");
  // A search replaces the tree with a flat list of matches, shown by full path so that objects of
  // the same name can be told apart.
  if (*search_) {
    world.ForEachObject([&](eng::SceneObject& o) {
      if (!Matches(o.name(), search_)) return;
      const std::string path = o.path();
      if (ImGui::Selectable(path.c_str(), selected_.get() == &o)) Select(&o);
    });
  } else {
    for (const auto& root : world.roots()) Node(*root);
  }
  ImGui::EndChild();
}

void Inspector::Node(eng::SceneObject& o) {
  // Only the arrow opens a node, which leaves a click on the name free to select it.
  ImGuiTreeNodeFlags flags = ImGuiTreeNodeFlags_OpenOnArrow | ImGuiTreeNodeFlags_SpanAvailWidth;
  if (o.children().empty()) flags |= ImGuiTreeNodeFlags_Leaf;
  if (selected_.get() == &o) flags |= ImGuiTreeNodeFlags_Selected;
  // Open the way down to what was picked in the game.
  if (scrollToSelected_ && selected_)
    for (eng::SceneObject* p = selected_.get()->parent(); p; p = p->parent())
      if (p == &o) ImGui::SetNextItemOpen(true);
  if (!o.activeInHierarchy()) ImGui::PushStyleColor(ImGuiCol_Text, Rgba(140, 140, 140));
  // The object's address is the ImGui ID, so siblings with the same name keep separate open
  // states. Passing the name through "%s" keeps a percent sign in it from being read as a format.
  const bool opened = ImGui::TreeNodeEx(&o, flags, "%s", o.name().c_str());
  if (!o.activeInHierarchy()) ImGui::PopStyleColor();
  if (ImGui::IsItemClicked() && !ImGui::IsItemToggledOpen()) Select(&o);
  // The request is cleared only once the selected row has been reached. If a search hides the
  // tree, it waits until the tree is drawn again.
  if (scrollToSelected_ && selected_.get() == &o) {
    ImGui::SetScrollHereY();
    scrollToSelected_ = false;
  }
  if (!opened) return;
  for (const auto& child : o.children()) Node(*child);
  // Needed for leaves too: ImGui reports them as open and pushes an ID level for them.
  ImGui::TreePop();
}

void Inspector::Fields(eng::World& world, eng::SceneObject& o) {
  ImGui::TextWrapped("%s", o.path().c_str());
  bool active = o.activeSelf();
  if (ImGui::Checkbox("active", &active)) o.SetActive(active);
  ImGui::SameLine();
  ImGui::TextDisabled("tag %s", o.tag().c_str());
  glm::vec3 position = o.transform().localPosition();
  // The value is read afresh each frame and written back only when the user drags it, so the
  // game's own movement shows and is not overwritten.
  if (ImGui::DragFloat3("position", &position.x, 0.05f)) o.transform().SetLocalPosition(position);
  glm::vec3 angles = o.transform().localEulerAngles();
  if (ImGui::DragFloat3("rotation", &angles.x, 0.5f)) o.transform().SetLocalEulerAngles(angles);
  if (!message_.empty()) {
    ImGui::PushStyleColor(ImGuiCol_Text,
                          messageIsError_ ? Rgba(255, 120, 110) : Rgba(140, 220, 140));
    ImGui::TextWrapped("%s", message_.c_str());
    ImGui::PopStyleColor();
  }

  int index = 0;
  for (const auto& comp : o.components()) {
    eng::Component& c = *comp;
    const eng::ClassInfo* info = c.classInfo();
    if (!info) continue;
    // Keeps equal field names in different components apart. The counter has already moved on when
    // the draft keys are built, so the first component's keys begin with "1#".
    ImGui::PushID(index++);
    if (ImGui::CollapsingHeader(info->name.c_str(), ImGuiTreeNodeFlags_DefaultOpen)) {
      for (const eng::FieldInfo* f : info->AllFields()) {
        ImGui::PushID(f->name.c_str());
        const std::string key = std::to_string(index) + "#" + f->name;
        const std::string now = runner::FieldText(c, *f);
        bool changed = false;
        // The widget is chosen by the value's text: true or false gets a checkbox, four bracketed
        // numbers in a field with "olor" in its name (which fits both "color" and "Color") get a
        // colour picker, and the rest is typed.
        if (now == "true" || now == "false") {
          bool flag = now == "true";
          if (ImGui::Checkbox(f->name.c_str(), &flag))
            changed = runner::EditField(world, c, *f, flag ? "true" : "false").empty();
        } else if (f->name.find("olor") != std::string::npos && now.front() == '[' &&
                   std::count(now.begin(), now.end(), ',') == 3) {
          float rgba[4] = {1, 1, 1, 1};
          std::sscanf(now.c_str(), "[%f, %f, %f, %f]", &rgba[0], &rgba[1], &rgba[2], &rgba[3]);
          if (ImGui::ColorEdit4(f->name.c_str(), rgba, ImGuiColorEditFlags_AlphaBar)) {
            char text[128];
            std::snprintf(text, sizeof text, "[%g, %g, %g, %g]", static_cast<double>(rgba[0]),
                          static_cast<double>(rgba[1]), static_cast<double>(rgba[2]),
                          static_cast<double>(rgba[3]));
            changed = runner::EditField(world, c, *f, text).empty();
          }
        } else {
          // Typed as a scene file writes it; Enter applies, and the live value shows otherwise.
          auto it = edits_.find(key);
          // Starts zeroed and the copy stops one byte short, so the text is terminated even when
          // it is cut.
          std::array<char, kEditBytes> buffer{};
          // A draft wins over the live value; otherwise a value that changes while the game runs
          // would replace what is being typed.
          const std::string& shown = it != edits_.end() ? it->second : now;
          std::strncpy(buffer.data(), shown.c_str(), buffer.size() - 1);
          ImGui::SetNextItemWidth(ImGui::GetContentRegionAvail().x * 0.62f);
          const bool enter = ImGui::InputText(f->name.c_str(), buffer.data(), buffer.size(),
                                              ImGuiInputTextFlags_EnterReturnsTrue);
          // The draft is saved in each frame the box has focus. Leaving the box without Enter
          // discards it, and the live value returns.
          if (ImGui::IsItemActive())
            edits_[key] = buffer.data();
          else if (!enter)
            edits_.erase(key);
          if (enter) {
            const std::string error = runner::EditField(world, c, *f, buffer.data());
            edits_.erase(key);
            // On success the block after this one replaces the message with the longer one that
            // mentions saving, so in practice this line matters for errors.
            message_ = error.empty() ? f->name + " set" : error;
            messageIsError_ = !error.empty();
            changed = error.empty();
          }
        }
        if (changed) {
          message_ = info->name + "." + f->name + " set; Save writes it to the scene file";
          messageIsError_ = false;
        }
        ImGui::SameLine();
        // Writes back the component's field, not the draft, so typed text has to be applied with
        // Enter before it can be saved.
        if (ImGui::SmallButton("Save")) {
          const std::string file = world.activeSceneFile();
          const std::string error = runner::WriteFieldBack(file, o, c, *f);
          message_ = error.empty() ? "written to " + file : error;
          messageIsError_ = !error.empty();
        }
        ImGui::PopID();
      }
    }
    ImGui::PopID();
  }
}

void Inspector::Outlines(eng::World& world, const glm::mat4& viewProjection, glm::vec2 screen,
                         ImDrawList& overlay) {
  world.ForEachActive([&](eng::SceneObject& o) {
    const bool chosen = selected_.get() == &o;
    for (auto* c : o.GetComponents<eng::Collider>()) {
      if (!c->enabled()) continue;
      // The selected object's enabled colliders are outlined even with both checkboxes off.
      const bool shown = chosen || (c->isTrigger ? triggers_ : bodies_);
      if (!shown) continue;
      const ImU32 color = chosen         ? Rgba(255, 220, 60)
                          : c->isTrigger ? Rgba(90, 200, 255)
                                         : Rgba(120, 255, 120);
      Box3(overlay, viewProjection, screen, eng::phys::Bounds(c->worldShape()), color,
           chosen ? 2.5f : 1.5f);
    }
  });
}

void DrawReloadError(ImDrawList& overlay, glm::vec2 screen, const std::string& error) {
  if (error.empty()) return;
  const std::string text = "Not reloaded: " + error;
  ImFont* font = ImGui::GetFont();
  // The text starts 20 pixels in and the panel adds 10 after it. On a screen 800 wide the text
  // wraps at 760 and the panel ends at 790 at most, which leaves the same 10 pixel margin on both
  // sides.
  const float pad = 10.0f, size = 20.0f, wrap = screen.x - 4 * pad;
  const ImVec2 extent = font->CalcTextSizeA(size, wrap, wrap, text.c_str());
  overlay.AddRectFilled(ImVec2(pad, pad), ImVec2(pad * 3 + extent.x, pad * 3 + extent.y),
                        Rgba(120, 20, 20, 235), 6.0f);
  overlay.AddText(font, size, ImVec2(pad * 2, pad * 2), Rgba(255, 255, 255), text.c_str(), nullptr,
                  wrap);
}

}  // namespace window
