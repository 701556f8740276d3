// The inspector (F1 in the window): the running scene's tree with search, the selected object's
// components and fields with their live values, edited as a scene file writes them and written
// back to the scene file at their line; a click in the world or on the UI selects what is under
// the pointer; the frame's time; physics bodies and trigger zones drawn as outlines on demand.
// Built with Dear ImGui between the frame's NewFrame and Render.
#pragma once

#include <deque>
#include <glm/glm.hpp>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Handle.h"

struct ImDrawList;
union SDL_Event;
struct SDL_Window;

namespace eng {
class World;
class SceneObject;
}  // namespace eng

namespace window {

struct DrawnWidget;

class Inspector {
 public:
  // Takes the window's keyboard, mouse and text input for its own widgets (desktop only: the page
  // has no inspector). Call once the GL context is made.
  void Attach(SDL_Window* window, void* glContext);
  void Detach();
  // Before ImGui::NewFrame: the platform's frame (mouse, keys) while open.
  void NewFrame();
  // A window event, seen before the game: true when the inspector took it (F1; while open, what
  // its windows are used for, and clicks on the game, which select).
  bool Event(eng::World& world, const SDL_Event& e, const std::vector<DrawnWidget>& drawn);

  bool open() const { return open_; }
  void SetOpen(bool open) { open_ = open; }
  void Select(eng::SceneObject* o);
  eng::SceneObject* selected() const;

  // This frame's windows and outlines. `viewProjection` is the world camera's of the frame drawn.
  void Draw(eng::World& world, const glm::mat4& viewProjection, glm::vec2 screen, double frameMs,
            ImDrawList& overlay);
  // A click on the game while the inspector is open selects, instead of pressing, what lies
  // under the pointer: the top-most UI element drawn there, else the nearest collider the
  // pointer's ray meets.
  void Pick(eng::World& world, glm::vec2 p, const std::vector<DrawnWidget>& drawn);

 private:
  void Tree(eng::World& world);
  void Node(eng::SceneObject& o);
  void Fields(eng::World& world, eng::SceneObject& o);
  void Outlines(eng::World& world, const glm::mat4& viewProjection, glm::vec2 screen,
                ImDrawList& overlay);

  bool attached_ = false;
  glm::mat4 viewProjection_{1.0f};  // of the last frame drawn, for picks
  glm::vec2 screen_{1.0f};
  bool open_ = false;
  eng::ObjectHandle selected_;
  bool scrollToSelected_ = false;
  char search_[128] = {};
  std::map<std::string, std::string> edits_;  // "component#field": text being typed
  std::string message_;                       // the last edit's or write-back's outcome
  bool messageIsError_ = false;
  std::deque<float> frameMs_;
  bool bodies_ = false, triggers_ = false;
};

// A scene change that did not load (--watch), over the top of the screen until the next good one.
void DrawReloadError(ImDrawList& overlay, glm::vec2 screen, const std::string& error);

}  // namespace window
