/*
 * Lays out the world's canvases and paints them into an ImGui draw list, worked out anew from the
 * scene objects in each Draw. Draw gathers and sorts the canvases and hands them to Node, which
 * paints an object's card and widgets, then places its children through Group, Scrolled, Flow or
 * their own rectangles, recursing into them. Length and GroupLength measure ahead without drawing.
 * Along the way drawn_, texts_ and panels_ record what went where, and Hit and ScrollAt search
 * drawn_ afterwards. The layout methods share scale_ and place_, so layout has to start in Draw.
 */
#include "player/window/UiPainter.h"

#include <imgui.h>

#include <algorithm>
#include <cctype>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>

#include "engine/app/Application.h"
#include "engine/kits/CutscenePlayer.h"
#include "engine/kits/NavigationMarkerSystem.h"
#include "engine/ui/Ui.h"
#include "engine/world/World.h"
#include "player/window/Icons.h"
#include "player/window/UiPictures.h"

namespace window {

namespace {

constexpr const char* kTextFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kDisplayFont = "/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf";
// Both font files are rasterised at this size; text of another size is scaled from it when drawn.
constexpr float kFontPixels = 40.0f;
constexpr float kTitleBand = 64.0f;  // reference pixels a panel's title takes

// The skin's colours.
const unsigned kPanel = IM_COL32(33, 43, 68, 255);
const unsigned kPanelEdge = IM_COL32(86, 112, 170, 255);
const unsigned kTitle = IM_COL32(255, 214, 102, 255);
const unsigned kButton = IM_COL32(56, 126, 224, 255);
const unsigned kButtonTop = IM_COL32(88, 156, 240, 255);
const unsigned kHover = IM_COL32(84, 156, 248, 255);
const unsigned kPressed = IM_COL32(34, 92, 176, 255);
const unsigned kDisabled = IM_COL32(78, 84, 100, 255);
const unsigned kChosen = IM_COL32(236, 160, 40, 255);
const unsigned kOnPicture = IM_COL32(12, 16, 30, 170);  // behind words and icons on a picture
const unsigned kHudCard = IM_COL32(33, 43, 69, 230);    // the task line's card, over the world
const unsigned kTag = IM_COL32(56, 74, 118, 255);       // a chip on a panel: lighter than it

// Channels are clamped before they are scaled, so a value above 1 cannot spill into the
// neighbouring byte. Adding 0.5 rounds to the nearest step: 0.5 becomes 128.
unsigned Rgba(const glm::vec4& c, float alpha = 1.0f) {
  auto b = [](float v) { return static_cast<int>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
  return IM_COL32(b(c.x), b(c.y), b(c.z), b(c.w * alpha));
}

ImVec2 V(glm::vec2 v) {
  return ImVec2(v.x, v.y);
}

// Asks only whether the component is there, not whether it is enabled. Panel and LayoutGroup do
// not count, so an object with just those is treated as a container.
bool HasWidget(const eng::SceneObject& o) {
  return o.GetComponent<eng::Button>() || o.GetComponent<eng::Label>() ||
         o.GetComponent<eng::Image>() || o.GetComponent<eng::Slider>() ||
         o.GetComponent<eng::Scrollbar>();
}

// A nested canvas is left out because Draw gathers it as a layer of its own; walking into it from
// its parent would paint it twice.
bool Shown(const eng::SceneObject& o) {
  return o.activeInHierarchy() && !o.GetComponent<eng::Canvas>();
}

// Children a layout group places: the shown ones, and the hidden ones that keep their place.
bool Free(const eng::SceneObject& o) {
  // A free child takes no cell: Node places it by its own rectangle once the group's cells are
  // drawn, so it lies over them.
  auto* r = o.GetComponent<eng::UiRect>();
  return r && r->ignoreLayout;
}

// Unlike Shown, this accepts an inactive child whose rectangle reserves its place. Group and
// GroupLength both count with it, so measured and laid out sizes agree; Group then leaves that
// cell blank.
bool Placed(const eng::SceneObject& o) {
  if (o.GetComponent<eng::Canvas>() || Free(o)) return false;
  if (o.activeSelf()) return true;
  auto* r = o.GetComponent<eng::UiRect>();
  return r && r->reserve;
}

std::vector<eng::SceneObject*> ShownChildren(const eng::SceneObject& o) {
  std::vector<eng::SceneObject*> out;
  for (const auto& c : o.children())
    if (Shown(*c)) out.push_back(c.get());
  return out;
}

// A fixed hue per sprite name, so images without art still read apart.
glm::vec4 SpriteTint(const std::string& sprite) {
  // Words in the name win over the hash, in the order tested. A hashed channel lies between 0.35
  // and about 0.85, which keeps the tint from going near black or white.
  unsigned h = 2166136261u;
  for (char ch : sprite) h = (h ^ static_cast<unsigned char>(ch)) * 16777619u;
  if (sprite.find("yellow") != std::string::npos || sprite.find("coin") != std::string::npos)
    return {0.98f, 0.8f, 0.2f, 1.0f};
  if (sprite.find("white") != std::string::npos) return {0.92f, 0.92f, 0.95f, 1.0f};
  if (sprite.find("fill") != std::string::npos) return {0.36f, 0.8f, 0.45f, 1.0f};
  return {0.35f + (h & 0xff) / 512.0f, 0.35f + ((h >> 8) & 0xff) / 512.0f,
          0.35f + ((h >> 16) & 0xff) / 512.0f, 1.0f};
}

// A soft shadow: a few widening rounded rectangles, faint to fainter.
void Shadow(ImDrawList& list, Box b, float round, float spread, float drop) {
  // The widest rectangle goes first with alpha 28, then 46, then 64. They overlap, so the shadow
  // is darkest next to the box; a spread of 14 gives margins of 14, 9.3 and 4.7.
  for (int i = 3; i >= 1; --i) {
    const float g = spread * static_cast<float>(i) / 3.0f;
    list.AddRectFilled(ImVec2(b.min.x - g, b.min.y - g + drop),
                       ImVec2(b.max.x + g, b.max.y + g + drop),
                       IM_COL32(0, 0, 0, 28 + (3 - i) * 18), round + g);
  }
}

// How many of a grid's columns fit across `width` (at least one).
int GridColumns(const eng::LayoutGroup& g, float width, float scale) {
  // The last column needs no gap after it, hence the gap added to the width: 320 across with cells
  // of 100 and gaps of 10 gives 330 / 110 = 3 columns.
  const float gap = g.spacing * scale, cell = g.cellSize.x * scale;
  const int fit = std::max(1, static_cast<int>((width + gap) / (cell + gap)));
  return std::min(g.columns, fit);
}

// Anchors from 0 to 1 mean the rectangle stretches across its parent, which a grid reads as an
// item with a row to itself.
bool WholeRow(const eng::SceneObject& o) {
  auto* r = o.GetComponent<eng::UiRect>();
  return r && r->anchorMin.x == 0.0f && r->anchorMax.x == 1.0f;
}

// Walks a grid's cells in order: `at` from the grid's top left, `size` with x < 0 for a whole row.
template <class F>
void GridCells(const std::vector<eng::SceneObject*>& items, int cols, glm::vec2 cell, float gap,
               float scale, F&& each) {
  // With 3 columns, cells of 100 by 50 and a gap of 10, four items land at (0,0), (110,0), (220,0)
  // and (0,60). A whole-row item after them first closes the half-filled row and starts at y =
  // 120.
  int col = 0;
  float y = 0.0f;
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (WholeRow(*items[i])) {
      if (col > 0) y += cell.y + gap, col = 0;
      auto* r = items[i]->GetComponent<eng::UiRect>();
      const float h = r->size.y > 0.0f ? r->size.y * scale : cell.y;
      each(i, glm::vec2(0.0f, y), glm::vec2(-1.0f, h));
      y += h + gap;
      continue;
    }
    each(i, glm::vec2(static_cast<float>(col) * (cell.x + gap), y), cell);
    if (++col == cols) col = 0, y += cell.y + gap;
  }
}

// The hovered or held object may be null, which matches nothing.
bool Is(const eng::SceneObject* a, const eng::SceneObject& b) {
  return a == &b;
}

}  // namespace

UiFonts UiFonts::Load(ImFontAtlas& atlas, std::string* note) {
  UiFonts f;
  // Checked for existence first because ImGui asserts on a font file it cannot open. After Load
  // both fonts are set: the display face falls back to the text face, and that one to the built-in
  // font.
  if (std::filesystem::exists(kTextFont)) f.text = atlas.AddFontFromFileTTF(kTextFont, kFontPixels);
  if (!f.text) {
    if (note)
      *note += std::string("the UI font ") + kTextFont + " is missing; using the built-in one";
    f.text = atlas.AddFontDefault();
  }
  if (std::filesystem::exists(kDisplayFont))
    f.display = atlas.AddFontFromFileTTF(kDisplayFont, kFontPixels);
  if (!f.display) f.display = f.text;
  return f;
}

// Makes a readable caption from an object's name: "PlayAgainButton" loses its suffix and becomes
// "Play Again". A name that is nothing but the suffix is kept whole. Only a capital after a small
// letter starts a new word, so a run of capitals stays together.
std::string UiPainter::Caption(const std::string& name) {
  std::string base = name;
  for (const char* suffix : {"Button", "Btn", "btn"})
    if (base.size() > std::string(suffix).size() && base.ends_with(suffix))
      base.resize(base.size() - std::string(suffix).size());
  std::string out;
  for (std::size_t i = 0; i < base.size(); ++i) {
    const char c = base[i];
    if (c == '_') {
      out += ' ';
      continue;
    }
    if (i > 0 && std::isupper(static_cast<unsigned char>(c)) &&
        std::islower(static_cast<unsigned char>(base[i - 1])))
      out += ' ';
    out += c;
  }
  return out;
}

// Centres the text as one block on the given point. A width of 0 or less means no wrapping, which
// is how ImGui reads a wrap width of 0. Unlike FitText it neither shrinks the text nor adds it to
// texts_.
void UiPainter::Text(ImDrawList& list, glm::vec2 center, float size, unsigned color,
                     const std::string& text, float maxWidth, bool chip) const {
  if (text.empty()) return;
  const float wrap = maxWidth > 0.0f ? maxWidth : 0.0f;
  ImVec2 extent = fonts_.text->CalcTextSizeA(size, FLT_MAX, wrap, text.c_str());
  glm::vec2 at = center - glm::vec2(extent.x, extent.y) * 0.5f;
  if (chip) ChipCard(list, at, glm::vec2(extent.x, extent.y), false);
  list.AddText(fonts_.text, size, V(at), color, text.c_str(), nullptr, wrap);
}

// The stick's square is measured from the window's bottom left corner. At scale 1 in a window 720
// high the centre is (130, 590), so the box covers x 50 to 210 and y 510 to 670.
Box UiPainter::Joystick() const {
  const float r = 80.0f * scale_;
  const glm::vec2 c{130.0f * scale_, window_.y - 130.0f * scale_};
  return Box{c - glm::vec2(r), c + glm::vec2(r)};
}

// The padding goes outside the text's extent, so the card is larger than the box recorded for the
// text. It has to be drawn before the words it lies behind.
void UiPainter::ChipCard(ImDrawList& list, glm::vec2 at, glm::vec2 extent, bool onPanel) const {
  const glm::vec2 pad{12.0f * scale_, 4.0f * scale_};
  list.AddRectFilled(V(at - pad), V(at + extent + pad), onPanel ? kTag : kHudCard, 12.0f * scale_);
}

// Fits text into an area, draws it line by line and records the result in texts_. The
// measurements, the line step and the record all use the final size s, so the recorded box matches
// what was painted.
void UiPainter::FitText(ImDrawList& list, eng::SceneObject& o, Box area, float size, float minSize,
                        unsigned color, const std::string& text, ImFont* font, bool left,
                        bool chip) {
  if (text.empty()) return;
  const float width = std::max(1.0f, area.size().x);
  float s = size;
  ImVec2 extent = font->CalcTextSizeA(s, FLT_MAX, width, text.c_str());
  // Shrinks in steps of a tenth until it fits its rectangle (or reaches its smallest size).
  while ((extent.y > area.size().y + 0.5f || extent.x > width + 0.5f) && s > minSize) {
    // From 34 with a minimum of 20 the sizes tried are 34, 30.6, 27.5, 24.8, 22.3, 20.1 and 20.
    // The max makes the last step land on the minimum exactly, which ends the loop.
    s = std::max(minSize, s * 0.9f);
    extent = font->CalcTextSizeA(s, FLT_MAX, width, text.c_str());
  }
  // Still too big at the smallest size. Such text starts at the top of the area instead of being
  // centred, so the clip rectangle takes away its end and leaves the first lines readable.
  const bool cut = extent.y > area.size().y + 0.5f || extent.x > width + 0.5f;
  glm::vec2 at{left ? area.min.x : area.center().x - extent.x * 0.5f,
               area.center().y - extent.y * 0.5f};
  if (cut) at.y = area.min.y;
  if (chip) {
    ChipCard(list, at, glm::vec2(extent.x, std::min(extent.y, area.size().y)),
             static_cast<bool>(place_.panel));
  } else if (place_.onPicture) {
    const glm::vec2 pad{8.0f * scale_, 3.0f * scale_};
    list.AddRectFilled(V(at - pad), V(at + glm::vec2(extent.x, extent.y) + pad), kOnPicture,
                       8.0f * scale_);
  }
  list.PushClipRect(V(area.min), V(area.max), true);
  // Wrapped lines are centred one by one.
  const char* p = text.c_str();
  // ImGui would align wrapped lines to the left, so the loop finds each line itself, measures it
  // and places it. The wrap width and font scale must match the measuring above, or the line count
  // would differ from the extent.
  const char* end = p + text.size();
  float y = at.y;
  while (p < end) {
    const char* lineEnd = font->CalcWordWrapPositionA(s / font->FontSize, p, end, width);
    // Where not even one character fits, the wrap position can be the start itself; taking one
    // byte keeps the loop moving.
    if (lineEnd == p) lineEnd = p + 1;
    const char* stop = lineEnd;
    while (stop > p && (stop[-1] == ' ' || stop[-1] == '\n')) --stop;
    // The wrap search runs on past line breaks, so the first one inside the line has to end it.
    // Two breaks in a row give an empty line that still moves y down.
    const char* nl =
        static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(stop - p)));
    if (nl) stop = nl, lineEnd = nl + 1;
    const ImVec2 line = font->CalcTextSizeA(s, FLT_MAX, 0.0f, p, stop);
    const float x = left ? area.min.x : area.center().x - line.x * 0.5f;
    list.AddText(font, s, ImVec2(x, y), color, p, stop);
    y += s;
    p = lineEnd;
    while (p < end && *p == ' ') ++p;
  }
  list.PopClipRect();
  DrawnText t;
  t.object = o.handle();
  t.panel = place_.panel;
  // Finds the button this text names, starting with the object itself. The climb stops at a panel
  // or layout group, so a heading inside a container is not taken for the caption of a button
  // further up.
  for (const eng::SceneObject* up = &o; up; up = up->parent()) {
    if (up->GetComponent<eng::Button>()) {
      t.labels = up->handle();
      break;
    }
    if (up->GetComponent<eng::Panel>() || up->GetComponent<eng::LayoutGroup>()) break;
  }
  t.area = area;
  t.box = Box{at, at + glm::vec2(extent.x, std::min(extent.y, area.size().y))};
  t.text = text;
  t.size = s;
  t.cut = cut;
  t.fallback = place_.fallback;
  // Floating text has nothing of its own behind it: no chip, picture, panel or button, and no
  // solid image drawn so far that covers its whole box.
  t.floating = !chip && !place_.onPicture && !place_.panel && !t.labels &&
               std::none_of(cards_.begin(), cards_.end(), [&](const Box& c) {
                 return c.min.x <= t.box.min.x && c.min.y <= t.box.min.y &&
                        c.max.x >= t.box.max.x && c.max.y >= t.box.max.y;
               });
  // The same counter numbers widgets, panels and texts, so entries of the different lists can be
  // compared by when they were drawn.
  t.order = order_++;
  texts_.push_back(std::move(t));
}

// The object must have a UiRect. At scale 2 in a window 1000 high, a parent of 600 by 1000 becomes
// 300 by 500 reference pixels; a rectangle from y 0 to 50 there comes back as window y 900 to
// 1000, along the bottom edge.
Box UiPainter::RectIn(eng::SceneObject& o, Box parent) const {
  auto* rect = o.GetComponent<eng::UiRect>();
  // Window (top-left, y down) -> the rectangle's own frame (bottom-left, y up), in reference
  // pixels, and back.
  eng::PixelRect p{{parent.min.x / scale_, (window_.y - parent.max.y) / scale_},
                   {parent.max.x / scale_, (window_.y - parent.min.y) / scale_}};
  // The flag tells Place that the window is taller than it is wide.
  eng::PixelRect r = rect->Place(p, window_.y > window_.x);
  return Box{{r.min.x * scale_, window_.y - r.max.y * scale_},
             {r.max.x * scale_, window_.y - r.min.y * scale_}};
}

// Measures at the label's full font size, before any shrinking. Empty text is measured as a space
// so the row keeps one line of height. A single line of size 20 at scale 1 asks for 30, and the
// insets Widgets takes off leave 26.
float UiPainter::TextHeight(const eng::Label& label, float width) const {
  ImFont* font = label.style == "title" ? fonts_.display : fonts_.text;
  const float size = static_cast<float>(label.fontSize) * scale_;
  const float iconW = label.icon.empty() ? 0.0f : size * 1.2f;
  const ImVec2 e = font->CalcTextSizeA(size, FLT_MAX, std::max(1.0f, width - iconW - 8 * scale_),
                                       label.text.empty() ? " " : label.text.c_str());
  return e.y + 10.0f * scale_;
}

// Measures an object's children along one axis (0 across, 1 down), given the room on the other
// axis. It calls Length, which may call back here for nested containers. No children to place
// means 0, even when the group has padding.
float UiPainter::GroupLength(eng::SceneObject& o, int axis, float cross) const {
  auto* g = o.GetComponent<eng::LayoutGroup>();
  const float pad = g ? g->padding * scale_ : 0.0f;
  const float gap = g ? g->spacing * scale_ : 10.0f * scale_;
  std::vector<eng::SceneObject*> items;
  for (const auto& c : o.children())
    if (g ? Placed(*c) : Shown(*c)) items.push_back(c.get());
  if (items.empty()) return 0.0f;
  const float inner = std::max(1.0f, cross - 2.0f * pad);
  const float top = g && axis == 1 ? g->top * scale_ : 0.0f;
  if (g && g->columns > 0) {
    const glm::vec2 cell = g->cellSize * scale_;
    const int cols = GridColumns(*g, inner, scale_);
    if (axis == 0) return 2.0f * pad + static_cast<float>(cols) * (cell.x + gap) - gap;
    float y = 0.0f;
    // Uses the same cell walk as Group, so the measured height is the lowest cell edge the layout
    // will reach, whole rows included.
    GridCells(items, cols, cell, gap, scale_,
              [&](std::size_t, glm::vec2 at, glm::vec2 size) { y = std::max(y, at.y + size.y); });
    return 2.0f * pad + top + y;
  }
  // Along the group's own direction lengths add up; across it the longest child decides. An object
  // without a layout group counts as a row, matching how Flow sets its children side by side.
  const bool along = g && !g->horizontal ? axis == 1 : (g ? axis == 0 : axis == 0);
  float total = 0.0f;
  if (along) {
    for (eng::SceneObject* c : items) total += Length(*c, axis, inner) + gap;
    total -= gap;
  } else {
    // The children of a row are measured at an equal share of the width, because their text may
    // wrap there and need more height.
    const float each =
        (inner - gap * static_cast<float>(items.size() - 1)) / static_cast<float>(items.size());
    for (eng::SceneObject* c : items) total = std::max(total, Length(*c, axis, each));
  }
  return total + 2.0f * pad + top;
}

// The length an object wants along an axis. A size set on its rectangle comes before any default.
// Otherwise height follows the first matching component below, so a button that also carries a
// label counts as a button.
float UiPainter::Length(eng::SceneObject& o, int axis, float cross) const {
  if (auto* r = o.GetComponent<eng::UiRect>(); r && r->size[axis] > 0.0f)
    return r->size[axis] * scale_;
  if (axis == 0) {
    if (o.GetComponent<eng::LayoutGroup>() && !HasWidget(o)) return GroupLength(o, 0, cross);
    return 0.0f;  // shares the row
  }
  float h = 0.0f;
  if (o.GetComponent<eng::Button>())
    h = 56.0f * scale_;
  else if (o.GetComponent<eng::Slider>())
    h = 48.0f * scale_;
  else if (o.GetComponent<eng::Scrollbar>())
    h = 22.0f * scale_;
  else if (auto* label = o.GetComponent<eng::Label>())
    h = TextHeight(*label, cross);
  else if (o.GetComponent<eng::Image>())
    h = 56.0f * scale_;
  else if (o.GetComponent<eng::Panel>())
    h = kTitleBand * scale_ + GroupLength(o, 1, cross);
  else
    h = GroupLength(o, 1, cross);
  return h;
}

// Rebuilds the frame's records from nothing, in two passes: the first gathers canvases, scrollbars
// and what is open, the second draws. The second depends on facts that may sit anywhere in the
// world, so drawing cannot begin during the walk.
void UiPainter::Draw(eng::World& world, ImDrawList& list, glm::vec2 windowSize,
                     const eng::SceneObject* hover, const eng::SceneObject* held) {
  drawn_.clear();
  texts_.clear();
  panels_.clear();
  cards_.clear();
  order_ = 0;
  ++frame_;
  controlOverlay_ = markers_ = false;
  scrollbars_.clear();
  nextShown_.clear();
  window_ = windowSize;
  world_ = &world;
  hover_ = hover;
  held_ = held;
  quality_ = world.app().qualityLevel();
  struct Layer {
    int order;
    std::size_t seq;
    eng::SceneObject* root;
    eng::Canvas* canvas;
  };
  std::vector<Layer> layers;
  bool panelOpen = false, cutscene = false;
  world.ForEachActive([&](eng::SceneObject& o) {
    auto* canvas = o.GetComponent<eng::Canvas>();
    if (canvas && canvas->enabled() && eng::ShownOnCanvas(o))
      layers.push_back({canvas->sortOrder, layers.size(), &o, canvas});
    // Gathered before anything is drawn, because Node must know that an object is scrolled even
    // when its bar comes later in the tree.
    for (eng::Scrollbar* bar : o.GetComponents<eng::Scrollbar>())
      if (bar->enabled() && bar->content) scrollbars_.push_back(bar);
    if (auto* p = o.GetComponent<eng::Panel>(); p && p->enabled() && eng::ShownOnCanvas(o))
      panelOpen = true;
    if (auto* c = o.GetComponent<eng::CutscenePlayer>(); c && c->enabled() && c->isPlaying())
      cutscene = true;
    if (eng::ControlsShownOn(o)) controlOverlay_ = true;
    if (auto* nav = o.GetComponent<eng::NavigationMarkerSystem>();
        nav && nav->enabled() && nav->tracking)
      markers_ = true;
  });
  // While a panel is open or a cutscene plays, canvases of controls are skipped below; they are
  // not recorded in drawn_ either, so Hit cannot find their widgets.
  controlsUsable_ = !panelOpen && !cutscene;
  // The scale of the first top-level canvas serves the player's own overlays too.
  const eng::CanvasScaler standard;
  auto scaleOf = [&](const eng::SceneObject& root) {
    auto* scaler = root.GetComponent<eng::CanvasScaler>();
    // Laid out on the page's own pixels (CSS pixels, device pixels over the ratio), so a phone's
    // dense screen gets the sizes a person reads and touches, drawn sharp.
    return (scaler && scaler->enabled() ? *scaler : standard).ScaleFor(windowSize / pixelRatio_) *
           pixelRatio_;
  };
  scale_ = standard.ScaleFor(windowSize / pixelRatio_) * pixelRatio_;
  // Looks for a canvas with no canvas above it, in the order the world gave them. This runs before
  // the sort, so sortOrder has no say in which scale is picked.
  for (const Layer& layer : layers)
    if (!layer.root->parent() || !eng::CanvasOf(*layer.root->parent())) {
      scale_ = scaleOf(*layer.root);
      break;
    }
  // Higher sortOrder is drawn later and so lies on top. The stable sort leaves canvases of equal
  // order as they were gathered.
  std::stable_sort(layers.begin(), layers.end(),
                   [](const Layer& a, const Layer& b) { return a.order < b.order; });
  for (const Layer& layer : layers) {
    const bool control = layer.canvas->controls;
    if (control && !controlsUsable_) continue;
    // A nested canvas takes the scale of the outermost canvas above it, so its contents keep the
    // same size as those around it.
    const eng::SceneObject* top = layer.root;
    for (eng::SceneObject* up = layer.root->parent(); up; up = up->parent())
      if (up->GetComponent<eng::Canvas>()) top = up;
    scale_ = scaleOf(*top);
    // Each layer starts with a clean place, so a panel or picture in one canvas does not mark
    // widgets in the next.
    place_ = Place{};
    place_.control = control;
    Box box{{0.0f, 0.0f}, windowSize};
    if (layer.root->GetComponent<eng::UiRect>()) box = RectIn(*layer.root, box);
    Node(list, *layer.root, box, 0);
  }
  // The visible shares measured this frame serve the scrollbars of the next one, since a bar may
  // be drawn before the content it scrolls has been measured.
  shown_.swap(nextShown_);
  // The world is held only while drawing; Picture checks for null before it uses it.
  world_ = nullptr;
}

// Null means the object does not scroll. When several bars name the same content, the first one
// gathered is used.
eng::Scrollbar* UiPainter::ScrollbarFor(const eng::SceneObject& content) const {
  for (eng::Scrollbar* bar : scrollbars_)
    if (bar->content.get() == &content) return bar;
  return nullptr;
}

// Draws an object's shown children in one line along the bar's axis, shifted by the bar's offset
// and clipped to the view. Their lengths are all worked out first, because the offset depends on
// the total.
void UiPainter::Scrolled(ImDrawList& list, eng::SceneObject& content, eng::Scrollbar& bar, Box view,
                         int depth) {
  const std::vector<eng::SceneObject*> cells = ShownChildren(content);
  auto* g = content.GetComponent<eng::LayoutGroup>();
  const float gap = (g ? g->spacing : 10.0f) * scale_;
  const bool vertical = bar.vertical;
  const int axis = vertical ? 1 : 0;
  const float viewLength = view.size()[axis];
  // Across a row each cell keeps a width its caption fits in (the group's cell size when it has
  // one); down a column, its own height.
  const float minCell = (g && g->cellSize.x > 0.0f ? g->cellSize.x : 150.0f) * scale_;
  std::vector<float> lengths;
  // The width each cell would get if the row just filled the view. In a view of 800 with gaps of
  // 10, four cells get 192.5 each; eight would get 91.25, so with a minimum of 150 they take that
  // and the total becomes 1270.
  const float even = cells.empty() ? 0.0f
                                   : (viewLength - gap * static_cast<float>(cells.size() - 1)) /
                                         static_cast<float>(cells.size());
  float total = 0.0f;
  for (eng::SceneObject* c : cells) {
    lengths.push_back(vertical ? Length(*c, 1, view.size().x) : std::max(even, minCell));
    total += lengths.back() + gap;
  }
  total = std::max(0.0f, total - gap);
  const float offset = bar.Offset(total, viewLength);
  // The share of the content that is visible, which sets the length of the bar's knob: 800 of 1270
  // gives about 0.63, and content that fits gives 1.
  nextShown_.emplace_back(bar.object().handle(),
                          total > viewLength && total > 0.0f ? viewLength / total : 1.0f);

  // The view is recorded before its cells, so a search from the back meets the cells first and the
  // view only where no cell lies. It also carries how far the content can scroll.
  drawn_.push_back({bar.object().handle(), WidgetKind::ScrollView, view, vertical, 0.0f,
                    std::max(0.0f, total - viewLength), place_.panel, place_.fallback,
                    place_.control, false, order_++});
  // Remembers where the cells' records begin, so the trimming below leaves the view itself and
  // everything drawn earlier alone.
  const std::size_t first = drawn_.size(), firstText = texts_.size();
  list.PushClipRect(V(view.min), V(view.max), true);
  float at = view.min[axis] - offset;
  for (std::size_t k = 0; k < cells.size(); ++k) {
    Box cell = view;
    cell.min[axis] = at;
    cell.max[axis] = at + lengths[k];
    at += lengths[k] + gap;
    // Cells wholly outside the view are not visited at all, which saves the drawing and leaves
    // them out of the records. The position has already moved on, so skipping one does not shift
    // the rest.
    if (cell.max[axis] <= view.min[axis] || cell.min[axis] >= view.max[axis]) continue;
    Node(list, *cells[k], cell, depth + 1);
  }
  list.PopClipRect();
  // Only the visible part of a widget takes the pointer; texts scrolled partly out of view are
  // the list's business, not a fault of their own.
  std::size_t keep = first;
  // Closes the gaps in place: an entry with no visible part is dropped, the others move down over
  // it in their old order. A widget an inner list has clipped stays marked as clipped.
  for (std::size_t i = first; i < drawn_.size(); ++i) {
    Box b = drawn_[i].box;
    b.min = glm::max(b.min, view.min);
    b.max = glm::min(b.max, view.max);
    if (b.min.x >= b.max.x || b.min.y >= b.max.y) continue;
    drawn_[i].clipped =
        drawn_[i].clipped || b.min != drawn_[i].box.min || b.max != drawn_[i].box.max;
    drawn_[i].box = b;
    drawn_[keep++] = drawn_[i];
  }
  drawn_.resize(keep);
  std::size_t keepText = firstText;
  for (std::size_t i = firstText; i < texts_.size(); ++i) {
    DrawnText& t = texts_[i];
    if (t.box.min.x < view.min.x || t.box.max.x > view.max.x || t.box.min.y < view.min.y ||
        t.box.max.y > view.max.y)
      continue;
    // Skips the move when the slot is the same, because moving a text onto itself could lose its
    // contents.
    if (keepText != i) texts_[keepText] = std::move(t);
    ++keepText;
  }
  texts_.resize(keepText);
}

// The place of a panel that has no rectangle: centred in the window, not in its parent. At scale 1
// in a window of 1280 by 720 it is at most 1248 by 688, however much it holds.
Box UiPainter::PanelBox(eng::SceneObject& o) const {
  auto* panel = o.GetComponent<eng::Panel>();
  const float margin = 16.0f * scale_;
  const float width = std::min(panel->width * scale_, window_.x - 2.0f * margin);
  const float height = std::min(Length(o, 1, width), window_.y - 2.0f * margin);
  const glm::vec2 c = window_ * 0.5f;
  return Box{c - glm::vec2(width, height) * 0.5f, c + glm::vec2(width, height) * 0.5f};
}

void UiPainter::PanelCard(ImDrawList& list, eng::SceneObject& o, Box box) {
  auto* panel = o.GetComponent<eng::Panel>();
  // The dimming covers the whole window and is painted before the card, so what was drawn earlier
  // is darkened and the panel is not.
  if (panel->modal) list.AddRectFilled(ImVec2(0, 0), V(window_), IM_COL32(6, 10, 20, 150));
  const float round = 18.0f * scale_;
  Shadow(list, box, round, 14.0f * scale_, 6.0f * scale_);
  list.AddRectFilled(V(box.min), V(box.max), kPanel, round);
  // A lighter band behind the title.
  if (!panel->title.empty())
    list.AddRectFilled(V(box.min), ImVec2(box.max.x, box.min.y + kTitleBand * scale_),
                       IM_COL32(44, 58, 92, 255), round, ImDrawFlags_RoundCornersTop);
  list.AddRect(V(box.min), V(box.max), kPanelEdge, round, 0, 2.0f * scale_);
  panels_.push_back({o.handle(), box, panel->modal, order_++});
  // Set before the title is drawn, so the title and everything below this node are recorded as
  // belonging to the panel. Node puts the old value back when the panel is done.
  place_.panel = o.handle();
  if (!panel->title.empty()) {
    Box title{{box.min.x + 20 * scale_, box.min.y + 6 * scale_},
              {box.max.x - 20 * scale_, box.min.y + kTitleBand * scale_}};
    FitText(list, o, title, 34.0f * scale_, 20.0f * scale_, kTitle, panel->title, fonts_.display);
  }
}

// Draws one object and everything under it inside the given box. The object's own card and widgets
// come first, so its children lie over them and, being recorded later, are found first by Hit.
void UiPainter::Node(ImDrawList& list, eng::SceneObject& o, Box box, int depth) {
  // A copy is kept because the panel, picture and fallback marks set below are meant for this
  // object and its descendants only; the last line restores it for the siblings.
  const Place saved = place_;
  Box content = box;
  if (auto* panel = o.GetComponent<eng::Panel>(); panel && panel->enabled()) {
    PanelCard(list, o, box);
    if (!panel->title.empty()) content.min.y += kTitleBand * scale_;
  }
  Widgets(list, o, box);
  // Being scrolled takes precedence over a layout group on the same object: Scrolled then places
  // the children itself and borrows only the group's spacing and cell size.
  if (eng::Scrollbar* bar = ScrollbarFor(o)) {
    Scrolled(list, o, *bar, box, depth);
  } else if (auto* g = o.GetComponent<eng::LayoutGroup>(); g && g->enabled()) {
    Group(list, o, content, depth);
    for (eng::SceneObject* c : ShownChildren(o))
      if (Free(*c)) Node(list, *c, RectIn(*c, content), depth + 1);
  } else {
    std::vector<eng::SceneObject*> flow, children = ShownChildren(o);
    // Modal panels go over their siblings whatever their order.
    std::stable_partition(children.begin(), children.end(), [](eng::SceneObject* c) {
      auto* p = c->GetComponent<eng::Panel>();
      return !(p && p->enabled() && p->modal);
    });
    // A child's own rectangle decides first, then being a panel, which is centred in the window.
    // Whatever is left without a place is collected in flow and laid out after the others.
    for (eng::SceneObject* c : children) {
      if (c->GetComponent<eng::UiRect>())
        Node(list, *c, RectIn(*c, content), depth + 1);
      else if (c->GetComponent<eng::Panel>())
        Node(list, *c, PanelBox(*c), depth + 1);
      else if (depth == 0 && !HasWidget(*c) && c->children().empty())
        continue;  // an empty marker straight on a canvas (a blank overlay) shows nothing
      else if (HasWidget(o) && !HasWidget(*c) && c->children().empty())
        continue;  // a marker inside a widget without a place of its own
      else
        flow.push_back(c);
    }
    if (!flow.empty()) {
      if (HasWidget(o) && flow.size() == 1 && !ScrollbarFor(*flow[0])) {
        // A widget's one child (its label) fills it.
        Node(list, *flow[0], box, depth + 1);
      } else {
        // Marks the widgets and texts below as placed by the fallback column rather than by a
        // position of their own; the records carry the mark.
        place_.fallback = true;
        Flow(list, flow, content, depth);
      }
    }
  }
  place_ = saved;
}

// Lays out the children of a layout group, either as a grid when columns is above 0 or as a single
// row or column. Each cell goes through the place helper, which ends in Node.
void UiPainter::Group(ImDrawList& list, eng::SceneObject& o, Box box, int depth) {
  auto* g = o.GetComponent<eng::LayoutGroup>();
  const float pad = g->padding * scale_, gap = g->spacing * scale_;
  Box inner{box.min + glm::vec2(pad), box.max - glm::vec2(pad)};
  // The extra space at the top is added to the padding, in the same way GroupLength counts it.
  inner.min.y += g->top * scale_;
  std::vector<eng::SceneObject*> items;
  for (const auto& c : o.children())
    if (Placed(*c)) items.push_back(c.get());
  if (items.empty()) return;
  auto place = [&](eng::SceneObject& c, Box cell) {
    if (!c.activeInHierarchy()) return;  // a reserved place
    if (auto* r = c.GetComponent<eng::UiRect>(); r) {
      // Narrower than the cell: centred across the group at its own size.
      const int across = g->horizontal ? 1 : 0;
      const float want = r->size[across] * scale_;
      // In a column 400 wide a child that asks for 240 is set from 80 to 320. Grid cells and
      // children at least as wide as the cell are left as they are.
      if (g->columns == 0 && want > 0.0f && want < cell.size()[across]) {
        const float mid = cell.center()[across];
        cell.min[across] = mid - want * 0.5f;
        cell.max[across] = mid + want * 0.5f;
      }
    }
    Node(list, c, cell, depth + 1);
  };
  if (g->columns > 0) {
    const glm::vec2 cell = g->cellSize * scale_;
    const int cols = GridColumns(*g, inner.size().x, scale_);
    // The width of a full row without the trailing gap, for example 3 * 110 - 10 = 320. The grid
    // is centred by it, and a whole-row item, which arrives with a width of -1, takes it as its
    // own.
    const float rowWidth = static_cast<float>(cols) * (cell.x + gap) - gap;
    const glm::vec2 origin{inner.center().x - rowWidth * 0.5f, inner.min.y};
    GridCells(items, cols, cell, gap, scale_, [&](std::size_t i, glm::vec2 at, glm::vec2 size) {
      if (size.x < 0.0f) size.x = rowWidth;
      place(*items[i], Box{origin + at, origin + at + size});
    });
    return;
  }
  const int axis = g->horizontal ? 0 : 1;
  const float avail = inner.size()[axis];
  const float cross = inner.size()[1 - axis];
  std::vector<float> lengths;
  float fixed = 0.0f;
  int flexible = 0;
  // Children that report 0 along the axis have no length of their own; they are counted here and
  // share what the others leave.
  for (eng::SceneObject* c : items) {
    lengths.push_back(Length(*c, axis, axis == 1 ? cross : cross));
    fixed += lengths.back();
    if (lengths.back() <= 0.0f) ++flexible;
  }
  const float gaps = gap * static_cast<float>(items.size() - 1);
  // Either the spare room is shared out or the lengths are squeezed. In a row of 600 with gaps of
  // 10, lengths of 200, 0 and 0 give each flexible child (600 - 200 - 20) / 2 = 190; lengths of
  // 300 and 400 are multiplied by 590 / 700. Gaps keep their size.
  float share = 0.0f, squeeze = 1.0f;
  if (flexible > 0)
    share = std::max(0.0f, (avail - fixed - gaps) / static_cast<float>(flexible));
  else if (fixed + gaps > avail && fixed > 0.0f)
    squeeze = std::max(0.1f, (avail - gaps) / fixed);
  float total = gaps;
  for (float& l : lengths) {
    l = l <= 0.0f ? share : l * squeeze;
    total += l;
  }
  // A column starts at the top; a row is centred.
  float at = axis == 1 ? inner.min.y : inner.center().x - total * 0.5f;
  for (std::size_t i = 0; i < items.size(); ++i) {
    Box cell = inner;
    cell.min[axis] = at;
    cell.max[axis] = at + lengths[i];
    at += lengths[i] + gap;
    place(*items[i], cell);
  }
}

// The column for children without any place of their own: centred in the area, at most 460
// reference pixels wide. It measures the rows first, then shrinks them together if they do not
// fit.
void UiPainter::Flow(ImDrawList& list, const std::vector<eng::SceneObject*>& items, Box area,
                     int depth) {
  const float gap = 10.0f * scale_;
  const float width = std::min(area.size().x - 2.0f * gap, 460.0f * scale_);
  std::vector<float> heights;
  float total = 0.0f;
  for (eng::SceneObject* item : items) {
    float h = Length(*item, 1, width);
    // An item that measures as nothing still gets a row of 40, so it has a box to draw in.
    if (h <= 0.0f) h = 40.0f * scale_;
    heights.push_back(h);
    total += h + gap;
  }
  total -= gap;
  const float avail = area.size().y - 2.0f * gap;
  // Rows and gaps shrink by the same factor. Two rows of 56 with a gap of 10 make 122; with 80 to
  // spare the factor is 0.66, and the column fills those 80 exactly.
  const float squeeze = total > avail && total > 0.0f ? avail / total : 1.0f;
  const float x0 = area.center().x - width * 0.5f;
  float y = area.center().y - total * squeeze * 0.5f;
  for (std::size_t i = 0; i < items.size(); ++i) {
    eng::SceneObject& item = *items[i];
    const float h = heights[i] * squeeze;
    Box row{{x0, y}, {x0 + width, y + h}};
    if (eng::Scrollbar* bar = ScrollbarFor(item)) {
      Scrolled(list, item, *bar, row, depth + 1);
    } else if (!HasWidget(item) && !item.children().empty() &&
               !item.GetComponent<eng::LayoutGroup>()) {
      // A group without widgets of its own: its members side by side.
      std::vector<eng::SceneObject*> cells = ShownChildren(item);
      // Each shown member gets an equal share of the width, those with their own rectangle
      // included. The lower bound of 1 avoids a division by zero when all members are hidden.
      const float w = (width - gap * static_cast<float>(cells.size() - 1)) /
                      static_cast<float>(std::max<std::size_t>(cells.size(), 1));
      for (std::size_t k = 0; k < cells.size(); ++k) {
        const float cx = x0 + (w + gap) * static_cast<float>(k);
        Box cell{{cx, y}, {cx + w, y + h}};
        if (cells[k]->GetComponent<eng::UiRect>()) continue;  // placed by its own rectangle
        Node(list, *cells[k], cell, depth + 2);
      }
      // Members with a rectangle come in a second round, placed within the whole row, and so lie
      // over the side-by-side cells.
      for (eng::SceneObject* c : cells)
        if (c->GetComponent<eng::UiRect>()) Node(list, *c, RectIn(*c, row), depth + 2);
    } else {
      Node(list, item, row, depth + 1);
    }
    y += h + gap * squeeze;
  }
}

// Paints the widgets of one object in a fixed order: image, button, slider, scrollbar, label.
// Later ones lie on top, which is why the words of a button are drawn after its face.
void UiPainter::Widgets(ImDrawList& list, eng::SceneObject& o, Box box) {
  const float round = 12.0f * scale_;
  auto record = [&](WidgetKind kind, Box b, bool vertical = false, float handle = 0.0f) {
    drawn_.push_back({o.handle(), kind, b, vertical, handle, 0.0f, place_.panel, place_.fallback,
                      place_.control, false, order_++});
  };
  auto* button = o.GetComponent<eng::Button>();
  // A disabled button component is treated as absent from here on, which is different from one
  // that is enabled but not interactable: that one is drawn greyed.
  if (button && !button->enabled()) button = nullptr;
  if (auto* image = o.GetComponent<eng::Image>(); image && image->enabled()) {
    glm::vec4 c = image->color;
    const std::string icon = IconFor(image->sprite);
    auto* caption = o.GetComponent<eng::Label>();
    if (!image->picture.value.empty()) {
      const bool usable = button && button->interactable;
      // Held by the pointer counts as pressed only while the pointer is still over the object, so
      // sliding off lets the button spring back. The game's own pressed state counts wherever the
      // pointer is.
      const bool pressed = usable && (button->pressed() || (Is(held_, o) && Is(hover_, o)));
      Picture(list, *image, button, box, pressed, usable && Is(hover_, o));
      // From here on, words and icons on this object and its children get a dark backing, so they
      // can be read over any picture.
      place_.onPicture = true;
    } else if (!icon.empty() && caption && caption->enabled() && !caption->text.empty()) {
      // An icon with words of its own: the label draws the icon before the text.
    } else if (!icon.empty()) {
      unsigned tint = 0;
      if (image->sprite.find("white") != std::string::npos)
        tint = IM_COL32(120, 128, 150, 255);  // an unlit star
      else if (c != glm::vec4(1.0f))
        tint = Rgba(c);
      if (button) {
        const bool usable = button->interactable;
        const bool pressed = usable && (button->pressed() || (Is(held_, o) && Is(hover_, o)));
        if (pressed || (usable && Is(hover_, o)))
          list.AddCircleFilled(V(box.center()), std::min(box.size().x, box.size().y) * 0.55f,
                               IM_COL32(255, 255, 255, pressed ? 70 : 40), 32);
      }
      Box square = box;
      // The icon takes a centred square of 0.8 of the shorter side, so a wide or tall box does not
      // stretch it: in a box of 100 by 50 it is 40 across.
      const float side = std::min(box.size().x, box.size().y) * 0.8f;
      square.min = box.center() - glm::vec2(side * 0.5f);
      square.max = box.center() + glm::vec2(side * 0.5f);
      if (place_.onPicture)
        list.AddCircleFilled(V(box.center()), std::min(box.size().x, box.size().y) * 0.62f,
                             kOnPicture, 24);
      DrawIcon(list, icon, square, tint);
    } else if (image->sprite == "highlight" || image->sprite == "outline") {
      list.AddRect(V(box.min), V(box.max), c == glm::vec4(1.0f) ? kChosen : Rgba(c), round, 0,
                   4.0f * scale_);
    } else if (image->sprite == "circle" || image->sprite == "sun") {
      if (!image->sprite.empty() && c == glm::vec4(1.0f)) c = SpriteTint(image->sprite);
      list.AddCircleFilled(V(box.center()), std::min(box.size().x, box.size().y) * 0.5f, Rgba(c),
                           48);
    } else {
      if (!image->sprite.empty() && c == glm::vec4(1.0f)) c = SpriteTint(image->sprite);
      // A partly filled image is a progress bar: a dark track over the whole box with the filled
      // part from the left. At 0.25 of a box 200 wide the fill covers 50, and at 0 only the track
      // shows.
      const bool track = image->fillAmount < 1.0f;
      if (track) list.AddRectFilled(V(box.min), V(box.max), IM_COL32(24, 30, 46, 255), round);
      Box fill = box;
      fill.max.x = box.min.x + box.size().x * image->fillAmount;
      if (image->fillAmount > 0.0f) list.AddRectFilled(V(fill.min), V(fill.max), Rgba(c), round);
      // Full images that are at least 0.6 opaque count as backing, so text drawn later inside one
      // is not recorded as floating. Progress bars do not count.
      if (!track && c.w >= 0.6f) cards_.push_back(box);
    }
    // An image that is no raycast target is painted but not recorded, so the pointer reaches what
    // lies beneath it.
    if (image->raycastTarget) record(WidgetKind::Image, box);
  }
  if (button) {
    const bool usable = button->interactable;
    const bool pressed = usable && (button->pressed() || (Is(held_, o) && Is(hover_, o)));
    const bool hovered = usable && Is(hover_, o);
    auto* choice = o.GetComponent<eng::QualityChoice>();
    const bool chosen = choice && choice->enabled() && choice->level == quality_;
    // The standard face is only for buttons without an image component; with one, the image is the
    // button's look.
    if (!o.GetComponent<eng::Image>()) {
      Box face = box;
      if (pressed) face.min.y += 2.0f * scale_, face.max.y += 2.0f * scale_;
      if (!pressed && usable)
        list.AddRectFilled(ImVec2(box.min.x, box.min.y + 4 * scale_),
                           ImVec2(box.max.x, box.max.y + 4 * scale_), IM_COL32(0, 0, 0, 70), round);
      // The first state that applies decides the colour: disabled beats chosen, chosen beats
      // pressed, pressed beats hovered.
      const unsigned bg = !usable   ? kDisabled
                          : chosen  ? kChosen
                          : pressed ? kPressed
                          : hovered ? kHover
                                    : kButton;
      list.AddRectFilled(V(face.min), V(face.max), bg, round);
      if (usable && !pressed)
        list.AddRectFilled(V(face.min + glm::vec2(3 * scale_)),
                           ImVec2(face.max.x - 3 * scale_, face.center().y),
                           chosen ? IM_COL32(255, 210, 120, 60) : (kButtonTop & 0x40FFFFFF),
                           round * 0.8f, ImDrawFlags_RoundCornersTop);
      if (hovered || chosen)
        list.AddRect(V(face.min), V(face.max), IM_COL32(255, 255, 255, 200), round, 0,
                     2.0f * scale_);
    }
    // Recorded even when it cannot be used, so Hit returns this button and not something behind
    // it. The box is the resting one, so the target does not move when the face sinks.
    record(WidgetKind::Button, box);
  }
  if (auto* slider = o.GetComponent<eng::Slider>(); slider && slider->enabled()) {
    const bool active = Is(hover_, o) || Is(held_, o);
    // A slider that can only be 0 or 1 is drawn as a switch; others get a track and a knob.
    if (slider->wholeNumbers && slider->minValue == 0.0f && slider->maxValue == 1.0f) {
      // An on/off switch: a pill with its knob at one end.
      const float h = std::min(box.size().y, 40.0f * scale_), w = h * 1.9f;
      Box pill{{box.max.x - w - 8 * scale_, box.center().y - h * 0.5f},
               {box.max.x - 8 * scale_, box.center().y + h * 0.5f}};
      const bool on = slider->value >= 0.5f;
      list.AddRectFilled(V(pill.min), V(pill.max),
                         on ? IM_COL32(70, 190, 110, 255) : IM_COL32(70, 76, 92, 255), h * 0.5f);
      const float kx = on ? pill.max.x - h * 0.5f : pill.min.x + h * 0.5f;
      list.AddCircleFilled(ImVec2(kx, pill.center().y), h * 0.42f,
                           active ? IM_COL32(255, 255, 255, 255) : IM_COL32(230, 234, 242, 255),
                           24);
      // The switch takes the pointer over at least a thumb's breadth.
      Box hit = pill;
      // The 48 is in window pixels and not scaled. A pill of 76 by 40 grows by 4 above and below
      // to 76 by 48; one already large enough stays as it is.
      const glm::vec2 grow = glm::max(glm::vec2(0.0f), glm::vec2(48.0f) - pill.size()) * 0.5f;
      hit.min -= grow;
      hit.max += grow;
      record(WidgetKind::Slider, hit);
    } else {
      const float mid = box.center().y, pad = 14.0f * scale_;
      const float x0 = box.min.x + pad, x1 = box.max.x - pad;
      // The track is inset by 14 and the knob's radius is 12, so the knob stays inside the box at
      // both ends. The whole box is recorded, so a press beside the thin track still counts.
      const float at = x0 + (x1 - x0) * slider->normalizedValue();
      list.AddRectFilled(ImVec2(x0, mid - 4 * scale_), ImVec2(x1, mid + 4 * scale_),
                         IM_COL32(60, 66, 84, 255), 4 * scale_);
      list.AddRectFilled(ImVec2(x0, mid - 4 * scale_), ImVec2(at, mid + 4 * scale_),
                         IM_COL32(80, 170, 255, 255), 4 * scale_);
      list.AddCircleFilled(ImVec2(at, mid), 12.0f * scale_,
                           active ? IM_COL32(255, 255, 255, 255) : IM_COL32(220, 228, 240, 255));
      record(WidgetKind::Slider, box);
    }
  }
  if (auto* bar = o.GetComponent<eng::Scrollbar>(); bar && bar->enabled()) {
    list.AddRectFilled(V(box.min), V(box.max), IM_COL32(24, 30, 46, 255), 8 * scale_);
    float fraction = bar->size;
    // A bar tied to content takes its knob length from the share Scrolled measured in the frame
    // before; until there is one, the knob fills the bar. A bar without content uses its own size.
    if (bar->content) {
      fraction = 1.0f;
      for (const auto& [shown, share] : shown_)
        if (shown.get() == &o) fraction = share;
    }
    const int axis = bar->vertical ? 1 : 0;
    const float span = box.size()[axis];
    // The knob is at least 20 reference pixels so it can be grabbed, but no longer than the bar.
    // On a bar of 200 showing 0.05 it is 20 instead of 10, and at value 0.5 it starts 90 in.
    const float handle = std::min(span, std::max(span * fraction, 20.0f * scale_));
    Box knob{box.min + glm::vec2(3 * scale_), box.max - glm::vec2(3 * scale_)};
    knob.min[axis] = box.min[axis] + (span - handle) * bar->value;
    knob.max[axis] = knob.min[axis] + handle;
    const bool active = Is(hover_, o) || Is(held_, o);
    list.AddRectFilled(V(knob.min), V(knob.max),
                       active ? IM_COL32(190, 205, 235, 255) : IM_COL32(130, 150, 196, 255),
                       6 * scale_);
    // The knob's share of the bar is recorded after the minimum length is applied, so it describes
    // the knob as drawn; a bar with no length reports 1.
    record(WidgetKind::Scrollbar, box, bar->vertical, span > 0.0f ? handle / span : 1.0f);
  }
  if (auto* label = o.GetComponent<eng::Label>(); label && label->enabled()) {
    const bool title = label->style == "title";
    ImFont* font = title ? fonts_.display : fonts_.text;
    const float size = static_cast<float>(label->fontSize) * scale_;
    Box area{box.min + glm::vec2(6 * scale_, 2 * scale_),
             box.max - glm::vec2(6 * scale_, 2 * scale_)};
    unsigned color = Rgba(label->color);
    if (button && !button->interactable) color = IM_COL32(170, 174, 186, 255);
    std::string icon = label->icon;
    // The label's own icon comes first; failing that, the one its image's sprite stands for. The
    // image branch above skips drawing the icon when there are words, so that it appears once,
    // beside them.
    if (auto* image = o.GetComponent<eng::Image>(); icon.empty() && image && image->enabled())
      icon = IconFor(image->sprite);
    auto* slider = o.GetComponent<eng::Slider>();
    if (slider && slider->enabled() && slider->wholeNumbers && slider->minValue == 0.0f &&
        slider->maxValue == 1.0f) {
      // A switch's words stand left of it.
      area.max.x -= std::min(box.size().y, 40.0f * scale_) * 1.9f + 20 * scale_;
      area.min.x += 8 * scale_;
      if (!icon.empty()) {
        const float side = std::min(size * 1.1f, area.size().y);
        DrawIcon(list, icon,
                 Box{{area.min.x, area.center().y - side * 0.5f},
                     {area.min.x + side, area.center().y + side * 0.5f}});
        area.min.x += side + 10 * scale_;
      }
      FitText(list, o, area, size, static_cast<float>(label->minFontSize) * scale_, color,
              label->text, font, true);
    } else if (!icon.empty() && !label->text.empty()) {
      if (icon == "coin") ShowGain(list, o, *label, box);
      // The icon sits just before the text, the pair centred.
      const float iconSide = std::min(size * 1.1f, area.size().y);
      // The words are measured at full size on one line, to centre icon and text as a pair. If the
      // pair is wider than the area it starts at the left edge and FitText shrinks or wraps the
      // words in what remains.
      const ImVec2 e = font->CalcTextSizeA(size, FLT_MAX, 0.0f, label->text.c_str());
      const float pairW = std::min(area.size().x, iconSide + 8 * scale_ + e.x);
      const float x0 = area.center().x - pairW * 0.5f;
      DrawIcon(list, icon,
               Box{{x0, area.center().y - iconSide * 0.5f},
                   {x0 + iconSide, area.center().y + iconSide * 0.5f}});
      area.min.x = x0 + iconSide + 8 * scale_;
      // Two pixels of slack keep rounding from wrapping a text that just fits, and the lower bound
      // keeps the area at least one pixel wide.
      area.max.x = std::max(area.min.x + 1.0f, std::min(area.max.x, area.min.x + e.x + 2.0f));
      FitText(list, o, area, size, static_cast<float>(label->minFontSize) * scale_, color,
              label->text, font, true);
    } else {
      FitText(list, o, area, size, static_cast<float>(label->minFontSize) * scale_, color,
              label->text, font, label->alignLeft, label->chip);
    }
  }
}

// Paints an image's picture, either cropped to fill the box or shown whole inside it, with the
// shadow, sinking and border of a button where they apply. Only the look moves: the box was passed
// by value.
void UiPainter::Picture(ImDrawList& list, const eng::Image& image, const eng::Button* button,
                        Box box, bool pressed, bool hovered) {
  const float round = 12.0f * scale_;
  const UiPicture* picture =
      pictures_ && world_ ? pictures_->Get(*world_, image.picture.value) : nullptr;
  const bool usable = !button || button->interactable;
  if (button && usable && !pressed)
    list.AddRectFilled(ImVec2(box.min.x, box.min.y + 4 * scale_),
                       ImVec2(box.max.x, box.max.y + 4 * scale_), IM_COL32(0, 0, 0, 70), round);
  if (pressed) box.min.y += 2.0f * scale_, box.max.y += 2.0f * scale_;
  // Without a picture to show, a plain dark rectangle holds the place. A box with no width or
  // height also goes this way, which keeps the divisions below from meeting zero.
  if (!picture || box.size().x <= 0.0f || box.size().y <= 0.0f) {
    list.AddRectFilled(V(box.min), V(box.max), IM_COL32(24, 30, 46, 255), round);
  } else {
    Box area = box;
    glm::vec2 uv0{0.0f}, uv1{1.0f};
    const float own = static_cast<float>(picture->width) / static_cast<float>(picture->height);
    const float room = box.size().x / box.size().y;
    // The part of the picture (uv) or of the rectangle (area) that keeps its shape.
    const int axis = own > room ? 0 : 1;
    const float keep = axis == 0 ? room / own : own / room;
    if (image.preserveAspect) {
      const float c = area.center()[1 - axis], half = box.size()[1 - axis] * keep * 0.5f;
      area.min[1 - axis] = c - half;
      area.max[1 - axis] = c + half;
    } else {
      uv0[axis] = (1.0f - keep) * 0.5f;
      uv1[axis] = 1.0f - uv0[axis];
    }
    glm::vec4 tint = image.color;
    if (!usable) tint *= glm::vec4(0.55f, 0.55f, 0.6f, 1.0f);
    list.AddImageRounded(
        reinterpret_cast<ImTextureID>(static_cast<std::intptr_t>(picture->texture)), V(area.min),
        V(area.max), V(uv0), V(uv1), Rgba(tint), round);
    // The pressed shade and the border follow the picture as drawn, not the empty strips beside
    // it.
    box = area;
  }
  if (pressed) list.AddRectFilled(V(box.min), V(box.max), IM_COL32(0, 0, 0, 60), round);
  list.AddRect(V(box.min), V(box.max),
               hovered ? IM_COL32(255, 255, 255, 220) : IM_COL32(255, 255, 255, 60), round, 0,
               (hovered ? 3.0f : 1.5f) * scale_);
}

// Reads a balance from the label's text and, when it has gone up since the last look, floats the
// difference above it. It is called on each draw of such a label, because balances_ remembers the
// previous value.
void UiPainter::ShowGain(ImDrawList& list, eng::SceneObject& o, const eng::Label& label, Box box) {
  constexpr long long kShown = 90;  // frames a gain floats over its balance
  long long value = 0;
  for (char c : label.text) {
    if (c == ',') continue;
    // Only digits and commas make a balance, so "1,250" reads as 1250 and any other character ends
    // the attempt. The limit is tested before multiplying, which keeps the value well inside a
    // long long.
    if (c < '0' || c > '9' || value > 1'000'000'000'000LL) return;
    value = value * 10 + (c - '0');
  }
  Balance* b = nullptr;
  for (Balance& entry : balances_)
    if (entry.label.get() == &o) b = &entry;
  // The first sight of a label only stores its value, so a balance that appears on screen does not
  // show as a gain. Entries whose labels are gone are cleared out at this moment too.
  if (!b) {
    std::erase_if(balances_, [](const Balance& e) { return !e.label; });
    balances_.push_back({o.handle(), value, 0, 0});
    return;
  }
  // A further gain replaces the one on show and starts its time again: 100 to 150 shows +50, then
  // 180 shows +30. A drop only moves the stored value, so the next rise is counted from there.
  if (value > b->value) {
    b->gain = value - b->value;
    b->since = frame_;
  }
  b->value = value;
  const long long age = frame_ - b->since;
  if (b->gain <= 0 || age >= kShown) return;
  // Goes from 0 to 1 over the 90 frames. Halfway, the text has risen 12 of its 24 reference pixels
  // and is still 0.75 opaque, as the fade follows the square of the time.
  const float t = static_cast<float>(age) / static_cast<float>(kShown);
  const float alpha = 1.0f - t * t;
  const std::string text = "+" + std::to_string(b->gain);
  const float size = static_cast<float>(label.fontSize) * scale_;
  const glm::vec2 at{box.max.x - size * 0.5f, box.min.y - t * 24.0f * scale_};
  list.AddText(fonts_.display, size, V(at), IM_COL32(120, 230, 130, static_cast<int>(255 * alpha)),
               text.c_str());
}

// Finds the innermost scrolled list under a point, for input that belongs to the list and not to
// the widget in it. Searching from the back meets nested lists before the ones around them.
const DrawnWidget* UiPainter::ScrollAt(glm::vec2 p) const {
  for (auto it = drawn_.rbegin(); it != drawn_.rend(); ++it)
    if (it->kind == WidgetKind::ScrollView && it->object && it->box.Contains(p)) return &*it;
  return nullptr;
}

// Returns the last drawn widget under the point, so what lies on top wins. Handles are tested
// because an object may be gone since the frame was drawn. The pointer refers into drawn_ and
// holds only until the next Draw.
const DrawnWidget* UiPainter::Hit(glm::vec2 p) const {
  for (auto it = drawn_.rbegin(); it != drawn_.rend(); ++it)
    if (it->object && it->box.Contains(p)) return &*it;
  return nullptr;
}

}  // namespace window
