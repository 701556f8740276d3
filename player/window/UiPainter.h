// Lays out and draws the UI canvases through Dear ImGui's draw lists, in canvas order, and keeps
// what it drew so pointer input can be hit-tested top-most first against the same rectangles.
// Widgets with a UiRect sit where it says (laid out on a 720-pixel-high reference screen and
// scaled to the window); others flow in a column inside their panel, so content without a layout
// still shows.
#pragma once

#include <glm/glm.hpp>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Handle.h"

struct ImDrawList;
struct ImFont;

namespace eng {
class World;
class SceneObject;
class Scrollbar;
}  // namespace eng

namespace window {

// Rectangles in window pixels, origin at the top left, y down.
struct Box {
  glm::vec2 min{0.0f}, max{0.0f};
  bool Contains(glm::vec2 p) const {
    return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y;
  }
  glm::vec2 size() const { return max - min; }
  glm::vec2 center() const { return (min + max) * 0.5f; }
};

// ScrollView: the rectangle a scrollbar's content shows through (`object` is the scrollbar's).
enum class WidgetKind { Button, Slider, Scrollbar, Image, ScrollView };

struct DrawnWidget {
  eng::ObjectHandle object;
  WidgetKind kind;
  Box box;
  bool vertical = false;  // scrollbars and views: along y
  float handle = 0.0f;    // scrollbars: the handle's length as a fraction of the track
  float travel = 0.0f;    // views: how many pixels of content lie beyond the view (0: it all fits)
};

class UiPainter {
 public:
  static constexpr float kReferenceHeight = 720.0f;

  explicit UiPainter(ImFont* font) : font_(font) {}

  // Draws every shown canvas. `hover` and `held` are the object under the pointer and the one
  // the pointer went down on, for the button looks.
  void Draw(eng::World& world, ImDrawList& list, glm::vec2 windowSize,
            const eng::SceneObject* hover, const eng::SceneObject* held);
  // The top-most pointer target drawn at `p`, or null.
  const DrawnWidget* Hit(glm::vec2 p) const;
  // The top-most scrolled view at `p`, or null.
  const DrawnWidget* ScrollAt(glm::vec2 p) const;
  const std::vector<DrawnWidget>& drawn() const { return drawn_; }
  float scale() const { return scale_; }

  // A caption for an object without a label: its name with word breaks ("PlayButton" -> "Play").
  static std::string Caption(const std::string& name);
  void Text(ImDrawList& list, glm::vec2 center, float size, unsigned color, const std::string& text,
            float maxWidth = 0.0f) const;

 private:
  void Node(ImDrawList& list, eng::SceneObject& o, Box box, int depth);
  void Widgets(ImDrawList& list, eng::SceneObject& o, Box box);
  void Flow(ImDrawList& list, const std::vector<eng::SceneObject*>& items, Box area, int depth,
            bool card, const std::string& title);
  // A scrollbar's content: its children in a row (or column) moved by the bar's value, clipped
  // to `view`; what lies outside takes no pointer.
  void Scrolled(ImDrawList& list, eng::SceneObject& content, eng::Scrollbar& bar, Box view,
                int depth);
  eng::Scrollbar* ScrollbarFor(const eng::SceneObject& content) const;
  float Height(eng::SceneObject& o) const;
  Box RectOf(eng::SceneObject& o) const;

  ImFont* font_;
  float scale_ = 1.0f;
  glm::vec2 window_{0.0f};
  const eng::SceneObject* hover_ = nullptr;
  const eng::SceneObject* held_ = nullptr;
  std::vector<DrawnWidget> drawn_;
  // This frame's scrollbars that have content; the visible share of each one's content as drawn
  // last frame (a bar is drawn before its content, so its handle follows a frame behind).
  std::vector<eng::Scrollbar*> scrollbars_;
  std::vector<std::pair<eng::ObjectHandle, float>> shown_, nextShown_;
  int cards_ = 0;  // panels drawn so far this frame; a later one dims what lies below
};

}  // namespace window
