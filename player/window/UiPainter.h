// Lays out and draws the UI canvases through Dear ImGui's draw lists, in canvas order, and keeps
// what it drew so pointer input can be hit-tested top-most first against the same rectangles.
// Each top-level canvas lays out on its reference screen, scaled to the window (eng::Canvas).
// Widgets sit where their UiRect says inside their parent's rectangle, or where their parent's
// LayoutGroup puts them; a Panel is an opaque card with its title. What neither places flows in a
// column inside its parent (the fallback, so a scene without layout still shows; the layout
// audit reports it). No object's name is ever drawn: a button without a label shows blank.
#pragma once

#include <glm/glm.hpp>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Handle.h"

struct ImDrawList;
struct ImFont;
struct ImFontAtlas;

namespace eng {
class World;
class SceneObject;
class Scrollbar;
class Label;
class Image;
class Button;
}  // namespace eng

namespace window {

class UiPictures;
struct UiPicture;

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
  eng::ObjectHandle panel;  // the innermost panel it lies on
  bool fallback = false;    // placed by the column fallback
  bool control = false;     // on an on-screen control overlay (a canvas marked `controls`)
  bool clipped = false;     // partly scrolled out of its view
  int order = 0;            // when it was drawn among texts, widgets and panels
};

// A text as drawn, for the layout audit: where it was allowed to go and where it went.
struct DrawnText {
  eng::ObjectHandle object;  // the label's object, or the panel whose title it is
  eng::ObjectHandle panel;   // the innermost panel it lies on
  eng::ObjectHandle labels;  // the control it names: its own object's or a parent's button
  Box area, box;
  std::string text;
  float size = 0.0f;  // the font size it was drawn at, in window pixels
  bool cut = false;   // did not fit at its smallest size
  bool fallback = false;
  // Drawn straight over the world: no panel, card, control, picture backing or chip behind it.
  bool floating = false;
  int order = 0;
};

struct DrawnPanel {
  eng::ObjectHandle object;
  Box box;
  bool modal = false;
  int order = 0;
};

// The fonts the UI draws with: DejaVu Sans for text, a rounded display face for titles.
struct UiFonts {
  ImFont* text = nullptr;
  ImFont* display = nullptr;
  // Adds both to the atlas; a missing file falls back to the built-in font with a note.
  static UiFonts Load(ImFontAtlas& atlas, std::string* note);
};

class UiPainter {
 public:
  explicit UiPainter(UiFonts fonts) : fonts_(fonts) {}

  // Draws every shown canvas. `hover` and `held` are the object under the pointer and the one
  // the pointer went down on, for the button looks.
  void Draw(eng::World& world, ImDrawList& list, glm::vec2 windowSize,
            const eng::SceneObject* hover, const eng::SceneObject* held);
  // The top-most pointer target drawn at `p`, or null.
  const DrawnWidget* Hit(glm::vec2 p) const;
  // The top-most scrolled view at `p`, or null.
  const DrawnWidget* ScrollAt(glm::vec2 p) const;
  const std::vector<DrawnWidget>& drawn() const { return drawn_; }
  const std::vector<DrawnText>& texts() const { return texts_; }
  const std::vector<DrawnPanel>& panels() const { return panels_; }
  float scale() const { return scale_; }
  // Where images' picture files come from (none: an image with a picture draws a dark card, as
  // the layout audit does, which draws no pixels).
  void SetPictures(UiPictures* pictures) { pictures_ = pictures; }
  // Device pixels per page pixel (the page's device pixel ratio; 1 in a desktop window).
  void SetPixelRatio(float ratio) { pixelRatio_ = ratio >= 0.5f && ratio <= 8.0f ? ratio : 1.0f; }
  // False while a panel is open or a cutscene plays: the on-screen controls, the joystick and
  // the world markers are then not drawn.
  bool controlsUsable() const { return controlsUsable_; }
  // This frame: a control overlay canvas is shown (the joystick goes with it while the controls
  // are usable); a navigation marker tracks a target.
  bool controlOverlay() const { return controlOverlay_; }
  bool markersTracking() const { return markers_; }
  // Where the touch joystick sits in this frame's window.
  Box Joystick() const;

  // A caption made from an object's name ("PlayButton" -> "Play"); for tools, never drawn.
  static std::string Caption(const std::string& name);
  // A text centred at `center`; `chip`: on the card the HUD's texts stand on.
  void Text(ImDrawList& list, glm::vec2 center, float size, unsigned color, const std::string& text,
            float maxWidth = 0.0f, bool chip = false) const;

 private:
  struct Place {
    eng::ObjectHandle panel;
    bool fallback = false;
    bool control = false;
    bool onPicture = false;  // texts and icons drawn over a picture get a dark backing
  };
  void Node(ImDrawList& list, eng::SceneObject& o, Box box, int depth);
  void Widgets(ImDrawList& list, eng::SceneObject& o, Box box);
  void PanelCard(ImDrawList& list, eng::SceneObject& o, Box box);
  // An image's picture: covering `box` (cropped) or whole inside it, with a button's looks.
  void Picture(ImDrawList& list, const eng::Image& image, const eng::Button* button, Box box,
               bool pressed, bool hovered);
  void Group(ImDrawList& list, eng::SceneObject& o, Box box, int depth);
  void Flow(ImDrawList& list, const std::vector<eng::SceneObject*>& items, Box area, int depth);
  // A scrollbar's content: its children in a row (or column) moved by the bar's value, clipped
  // to `view`; what lies outside takes no pointer.
  void Scrolled(ImDrawList& list, eng::SceneObject& content, eng::Scrollbar& bar, Box view,
                int depth);
  // A text fitted into `area`: wrapped, shrunk down to `minSize`, centred (or from the left);
  // `chip`: on a card fitted to it. Recorded.
  void FitText(ImDrawList& list, eng::SceneObject& o, Box area, float size, float minSize,
               unsigned color, const std::string& text, ImFont* font, bool left = false,
               bool chip = false);
  // The card behind a chip's words (`at` and `extent`: the words' box).
  void ChipCard(ImDrawList& list, glm::vec2 at, glm::vec2 extent, bool onPanel) const;
  eng::Scrollbar* ScrollbarFor(const eng::SceneObject& content) const;
  // The length an element takes along a layout group's axis (0 across a row: it shares what is
  // left), in window pixels; `cross` is the length across the group it will get.
  float Length(eng::SceneObject& o, int axis, float cross) const;
  // A group's content length along `axis` (its padding included).
  float GroupLength(eng::SceneObject& o, int axis, float cross) const;
  float TextHeight(const eng::Label& label, float width) const;
  Box PanelBox(eng::SceneObject& o) const;
  Box RectIn(eng::SceneObject& o, Box parent) const;

  UiFonts fonts_;
  UiPictures* pictures_ = nullptr;
  eng::World* world_ = nullptr;  // while drawing
  float scale_ = 1.0f;
  float pixelRatio_ = 1.0f;
  glm::vec2 window_{0.0f};
  const eng::SceneObject* hover_ = nullptr;
  const eng::SceneObject* held_ = nullptr;
  int quality_ = 0;
  bool controlsUsable_ = true, controlOverlay_ = false, markers_ = false;
  int order_ = 0;
  Place place_;
  std::vector<DrawnWidget> drawn_;
  std::vector<DrawnText> texts_;
  std::vector<DrawnPanel> panels_;
  std::vector<Box> cards_;  // this frame's opaque image fills so far: texts on them are backed
  // This frame's scrollbars that have content; the visible share of each one's content as drawn
  // last frame (a bar is drawn before its content, so its handle follows a frame behind).
  std::vector<eng::Scrollbar*> scrollbars_;
  std::vector<std::pair<eng::ObjectHandle, float>> shown_, nextShown_;
  // Balances (labels with the coin icon): the last number each showed, and a gain being shown.
  struct Balance {
    eng::ObjectHandle label;
    long long value = 0;
    long long gain = 0;
    long long since = 0;  // frame the gain came
  };
  std::vector<Balance> balances_;
  long long frame_ = 0;
  void ShowGain(ImDrawList& list, eng::SceneObject& o, const eng::Label& label, Box box);
};

}  // namespace window
