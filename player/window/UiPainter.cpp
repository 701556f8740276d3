/*
 * Walks the active object tree once a frame and turns it into draw-list calls and a list of
 * pointer targets. Draw resets the frame's state, gathers canvases and scrollbars, sorts the
 * canvases and sends each through Node. Node paints an object's own widgets, then places its
 * children by their UiRect, as a scrolled strip, as small tags or through Flow; Flow and Scrolled
 * call back into Node. Targets are appended to drawn_ in paint order, so Hit and ScrollAt search
 * it backwards. Sizes and rectangles depend on scale_ and window_, so Draw sets both before it
 * measures anything.
 */
#include "player/window/UiPainter.h"

#include <imgui.h>

#include <algorithm>
#include <cctype>
#include <cfloat>

#include "engine/core/World.h"
#include "engine/ui/Ui.h"

namespace window {

namespace {

// Channels are clamped before scaling, so a colour outside 0 to 1 saturates instead of spilling
// into the next byte of the packed value. Adding 0.5 rounds to the nearest step: 0.5 becomes 128.
unsigned Rgba(const glm::vec4& c, float alpha = 1.0f) {
  auto b = [](float v) { return static_cast<int>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
  return IM_COL32(b(c.x), b(c.y), b(c.z), b(c.w * alpha));
}

ImVec2 V(glm::vec2 v) {
  return ImVec2(v.x, v.y);
}

bool HasWidget(const eng::SceneObject& o) {
  return o.GetComponent<eng::Button>() || o.GetComponent<eng::Label>() ||
         o.GetComponent<eng::Image>() || o.GetComponent<eng::Slider>() ||
         o.GetComponent<eng::Scrollbar>();
}

// A nested canvas is left out because Draw collects it as a layer of its own; painting it under
// its parent too would show it twice.
bool Shown(const eng::SceneObject& o) {
  return o.activeInHierarchy() && !o.GetComponent<eng::Canvas>();
}

// The pointers are borrowed from the object tree and keep the children's order, so a list is good
// only while those children exist.
std::vector<eng::SceneObject*> ShownChildren(const eng::SceneObject& o) {
  std::vector<eng::SceneObject*> out;
  for (const auto& c : o.children())
    if (Shown(*c)) out.push_back(c.get());
  return out;
}

// Looks at direct children only. Widgets uses it to leave out a button's own caption when a child
// label already supplies the text.
bool LabelBelow(const eng::SceneObject& o) {
  for (const auto& c : o.children())
    if (c->activeInHierarchy() && c->GetComponent<eng::Label>()) return true;
  return false;
}

// A fixed hue per sprite name, so sprites without art still read apart.
glm::vec4 SpriteTint(const std::string& sprite) {
  // This is 32-bit FNV-1a; the unsigned product wraps by definition. The cast keeps bytes above
  // 127 from being sign-extended, so a name gets the same tint whether char is signed or not.
  unsigned h = 2166136261u;
  for (char ch : sprite) h = (h ^ static_cast<unsigned char>(ch)) * 16777619u;
  // Names that state a colour bypass the hash. The order matters for a name with both words:
  // yellow or coin wins over white.
  if (sprite.find("yellow") != std::string::npos || sprite.find("coin") != std::string::npos)
    return {0.98f, 0.8f, 0.2f, 1.0f};
  if (sprite.find("white") != std::string::npos) return {0.92f, 0.92f, 0.95f, 1.0f};
  // Each channel takes one byte of the hash and lands between 0.35 and about 0.85, so no tint is
  // near black or fully bright.
  return {0.35f + (h & 0xff) / 512.0f, 0.35f + ((h >> 8) & 0xff) / 512.0f,
          0.35f + ((h >> 16) & 0xff) / 512.0f, 1.0f};
}

}  // namespace

std::string UiPainter::Caption(const std::string& name) {
  std::string base = name;
  // Each suffix is tried once, in this order, on what the previous one left: "PlayBtnButton" loses
  // "Button", then "Btn". The strict size test keeps an object named just "Button" from ending up
  // with an empty caption.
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
    // A space goes in only where a lower-case letter meets an upper-case one: "NextLevel" becomes
    // "Next Level" while "HUDPanel" stays whole. The casts are needed because the character tests
    // are undefined for negative values.
    if (i > 0 && std::isupper(static_cast<unsigned char>(c)) &&
        std::islower(static_cast<unsigned char>(base[i - 1])))
      out += ' ';
    out += c;
  }
  return out;
}

void UiPainter::Text(ImDrawList& list, glm::vec2 center, float size, unsigned color,
                     const std::string& text, float maxWidth) const {
  if (text.empty()) return;
  const float wrap = maxWidth > 0.0f ? maxWidth : 0.0f;
  // The text is measured with the same size and wrap width it is drawn with, or the block would
  // sit off centre. A wrap of 0 means no wrapping to ImGui.
  ImVec2 extent = font_->CalcTextSizeA(size, FLT_MAX, wrap, text.c_str());
  glm::vec2 at = center - glm::vec2(extent.x, extent.y) * 0.5f;
  list.AddText(font_, size, V(at), color, text.c_str(), nullptr, wrap);
}

// The object must have a UiRect, since the result is used without a test. With a window 1440
// pixels high the scale is 2 and the reference height 720, so a rectangle from y 100 to 150 gives
// a top of (720 - 150) * 2 = 1140 and a bottom of 1240.
Box UiPainter::RectOf(eng::SceneObject& o) const {
  const glm::vec2 reference = window_ / scale_;
  eng::PixelRect r = o.GetComponent<eng::UiRect>()->ScreenRect(reference);
  // Bottom-left origin, y up, reference pixels -> top-left origin, y down, window pixels.
  return Box{{r.min.x * scale_, (reference.y - r.max.y) * scale_},
             {r.max.x * scale_, (reference.y - r.min.y) * scale_}};
}

// Gives the height an item would like in window pixels; Flow may shrink it. The first matching
// branch wins, so a button that also has an image counts as 52 units, not 56.
float UiPainter::Height(eng::SceneObject& o) const {
  float h = 30.0f;
  if (o.GetComponent<eng::Button>()) {
    h = 52.0f;
  } else if (o.GetComponent<eng::Slider>()) {
    h = 44.0f;
  } else if (o.GetComponent<eng::Scrollbar>()) {
    h = 24.0f;
  } else if (auto* label = o.GetComponent<eng::Label>()) {
    // Explicit line breaks are counted: a label of size 20 with one break has two lines and asks
    // for 20 * 1.35 * 2 = 54 units.
    const int lines =
        1 + static_cast<int>(std::count(label->text.begin(), label->text.end(), '\n'));
    h = static_cast<float>(label->fontSize) * 1.35f * static_cast<float>(lines);
  } else if (o.GetComponent<eng::Image>()) {
    h = 56.0f;
  } else if (!HasWidget(o)) {
    float row = 0.0f;
    // Flow sets a group's members side by side, so the tallest decides. Height returns scaled
    // pixels; dividing by scale_ here stops the final multiplication from applying the scale twice
    // at each level of nesting.
    for (eng::SceneObject* c : ShownChildren(o)) row = std::max(row, Height(*c) / scale_);
    if (row > 0.0f) h = std::max(row, 40.0f);
  }
  return h * scale_;
}

void UiPainter::Draw(eng::World& world, ImDrawList& list, glm::vec2 windowSize,
                     const eng::SceneObject* hover, const eng::SceneObject* held) {
  // Pointers returned by Hit and ScrollAt point into drawn_ and end here, so a caller has to take
  // what it needs from them before calling Draw.
  drawn_.clear();
  cards_ = 0;
  scrollbars_.clear();
  nextShown_.clear();
  window_ = windowSize;
  // A window 1080 pixels high gives 1.5. The lower bound keeps RectOf from dividing by zero when
  // the window has no height.
  scale_ = std::max(0.25f, windowSize.y / kReferenceHeight);
  hover_ = hover;
  held_ = held;
  struct Layer {
    int order;
    std::size_t seq;
    eng::SceneObject* root;
  };
  std::vector<Layer> layers;
  // Scrollbars are gathered from the whole world before anything is painted, because content may
  // be reached earlier in the walk than the bar that scrolls it.
  world.ForEachActive([&](eng::SceneObject& o) {
    auto* canvas = o.GetComponent<eng::Canvas>();
    if (canvas && canvas->enabled() && eng::ShownOnCanvas(o))
      layers.push_back({canvas->sortOrder, layers.size(), &o});
    for (eng::Scrollbar* bar : o.GetComponents<eng::Scrollbar>())
      if (bar->enabled() && bar->content) scrollbars_.push_back(bar);
  });
  // Higher orders come later and so lie on top; canvases of equal order keep the order of the
  // walk.
  std::stable_sort(layers.begin(), layers.end(),
                   [](const Layer& a, const Layer& b) { return a.order < b.order; });
  for (const Layer& layer : layers) {
    Box box{{0.0f, 0.0f}, windowSize};
    if (layer.root->GetComponent<eng::UiRect>()) box = RectOf(*layer.root);
    Node(list, *layer.root, box, 0);
  }
  // Swapped only after the last canvas, so every bar painted this frame reads a complete set of
  // shares from the frame before.
  shown_.swap(nextShown_);
}

// When two bars name the same content, the first one gathered by Draw controls it.
eng::Scrollbar* UiPainter::ScrollbarFor(const eng::SceneObject& content) const {
  for (eng::Scrollbar* bar : scrollbars_)
    if (bar->content.get() == &content) return bar;
  return nullptr;
}

void UiPainter::Scrolled(ImDrawList& list, eng::SceneObject& content, eng::Scrollbar& bar, Box view,
                         int depth) {
  const std::vector<eng::SceneObject*> cells = ShownChildren(content);
  const float gap = 10.0f * scale_;
  const bool vertical = bar.vertical;
  const int axis = vertical ? 1 : 0;
  const float viewLength = view.size()[axis];
  // Across a row each cell keeps a width a caption fits in; down a column, its own height.
  std::vector<float> lengths;
  // At scale 1 a view 500 wide with three cells gives (500 - 20) / 3 = 160 each. Four cells would
  // get 117.5, so they take the minimum of 150 and the row grows to 630, leaving 130 pixels to
  // scroll.
  const float even = cells.empty() ? 0.0f
                                   : (viewLength - gap * static_cast<float>(cells.size() - 1)) /
                                         static_cast<float>(cells.size());
  float total = 0.0f;
  for (eng::SceneObject* c : cells) {
    lengths.push_back(vertical ? Height(*c) : std::max(even, 150.0f * scale_));
    total += lengths.back() + gap;
  }
  // Takes off the gap after the last cell. With no cells the sum would be negative, hence the
  // lower bound.
  total = std::max(0.0f, total - gap);
  const float offset = bar.Offset(total, viewLength);
  nextShown_.emplace_back(bar.object().handle(),
                          total > viewLength && total > 0.0f ? viewLength / total : 1.0f);

  // The view is registered before its cells, so a backwards search meets a cell's widget first and
  // the view only where no widget lies. Taking the index afterwards keeps the view itself out of
  // the trimming below.
  drawn_.push_back({bar.object().handle(), WidgetKind::ScrollView, view, vertical, 0.0f,
                    std::max(0.0f, total - viewLength)});
  const std::size_t first = drawn_.size();
  list.PushClipRect(V(view.min), V(view.max), true);
  float at = view.min[axis] - offset;
  for (std::size_t k = 0; k < cells.size(); ++k) {
    Box cell = view;
    cell.min[axis] = at;
    cell.max[axis] = at + lengths[k];
    at += lengths[k] + gap;
    // The position has already moved on, so skipping a cell that lies wholly outside does not
    // shift the ones after it.
    if (cell.max[axis] <= view.min[axis] || cell.min[axis] >= view.max[axis]) continue;
    Node(list, *cells[k], cell, depth + 1);
  }
  list.PopClipRect();
  // Only the visible part of a widget takes the pointer.
  std::size_t keep = first;
  for (std::size_t i = first; i < drawn_.size(); ++i) {
    Box b = drawn_[i].box;
    b.min = glm::max(b.min, view.min);
    b.max = glm::min(b.max, view.max);
    if (b.min.x >= b.max.x || b.min.y >= b.max.y) continue;
    drawn_[i].box = b;
    // The write index never passes the read index, so compacting in place overwrites only entries
    // that have been read.
    drawn_[keep++] = drawn_[i];
  }
  drawn_.resize(keep);
}

// An object's own widgets go first, which puts its background under its children and lets the
// children win the pointer.
void UiPainter::Node(ImDrawList& list, eng::SceneObject& o, Box box, int depth) {
  Widgets(list, o, box);
  // The children of scrolled content are placed entirely by Scrolled; going on would paint them a
  // second time.
  if (eng::Scrollbar* bar = ScrollbarFor(o)) {
    Scrolled(list, o, *bar, box, depth);
    return;
  }
  std::vector<eng::SceneObject*> flow;
  for (eng::SceneObject* c : ShownChildren(o)) {
    if (c->GetComponent<eng::UiRect>()) {
      Node(list, *c, RectOf(*c), depth + 1);
    } else if (depth == 0 && !HasWidget(*c) && !c->children().empty()) {
      // A screen of the canvas takes the whole canvas; one over another dims what lies below.
      if (cards_ > 0) list.AddRectFilled(V(box.min), V(box.max), IM_COL32(0, 0, 0, 140));
      Node(list, *c, box, 1);
    } else if (depth == 0 && !HasWidget(*c) && c->children().empty()) {
      continue;  // an empty marker straight on a canvas (a blank overlay) shows nothing
    } else
      flow.push_back(c);
  }
  if (flow.empty()) return;
  if (HasWidget(o)) {
    // Markers under a widget (a lock on a level button) show as small tags along its foot.
    const float w = box.size().x / static_cast<float>(flow.size());
    for (std::size_t i = 0; i < flow.size(); ++i) {
      Box tag{{box.min.x + w * static_cast<float>(i), box.max.y - 16.0f * scale_},
              {box.min.x + w * static_cast<float>(i + 1), box.max.y}};
      Node(list, *flow[i], tag, depth + 1);
    }
    return;
  }
  // Only an object one level below the canvas gets a card and a title; deeper groups flow inside
  // it without either.
  Flow(list, flow, box, depth, depth == 1, depth == 1 ? Caption(o.name()) : "");
}

// Stacks the items in a column centred in the area. At scale 1 a title and three buttons need 40 +
// 3 * 52 + 2 * 10 = 216 pixels, so in an area 720 high the column starts at 360 - 108 = 252.
void UiPainter::Flow(ImDrawList& list, const std::vector<eng::SceneObject*>& items, Box area,
                     int depth, bool card, const std::string& title) {
  const float gap = 10.0f * scale_;
  const float titleH = title.empty() ? 0.0f : 40.0f * scale_;
  std::vector<float> heights;
  float total = titleH;
  for (eng::SceneObject* item : items) {
    heights.push_back(Height(*item));
    total += heights.back() + gap;
  }
  total -= gap;
  const float avail = area.size().y - 2.0f * gap;
  // When the column is too tall, title, rows and gaps all shrink by one factor: 760 pixels of
  // content in 380 available gives 0.5. Every later use of a height has to include it, or rows
  // would run past the card.
  const float squeeze = total > avail && total > 0.0f ? avail / total : 1.0f;
  // The outer levels are capped at 460 units; the deeper limit is so large that the area's width
  // decides.
  const float width =
      std::min(area.size().x - 2.0f * gap, (depth <= 1 ? 460.0f : 10000.0f) * scale_);
  const float x0 = area.center().x - width * 0.5f;
  float y = area.center().y - total * squeeze * 0.5f;
  if (card) {
    // The count tells Node that a later screen covers an earlier one and should dim it.
    ++cards_;
    Box back{{x0 - 2.0f * gap, y - 2.0f * gap},
             {x0 + width + 2.0f * gap, y + total * squeeze + 2.0f * gap}};
    list.AddRectFilled(V(back.min), V(back.max), IM_COL32(18, 24, 38, 215), 14.0f * scale_);
    list.AddRect(V(back.min), V(back.max), IM_COL32(120, 150, 210, 160), 14.0f * scale_, 0,
                 2.0f * scale_);
  }
  if (!title.empty()) {
    Text(list, {area.center().x, y + titleH * squeeze * 0.5f}, 30.0f * scale_ * squeeze,
         IM_COL32(170, 200, 255, 255), title);
    y += titleH * squeeze;
  }
  for (std::size_t i = 0; i < items.size(); ++i) {
    eng::SceneObject& item = *items[i];
    const float h = heights[i] * squeeze;
    Box row{{x0, y}, {x0 + width, y + h}};
    if (eng::Scrollbar* bar = ScrollbarFor(item)) {
      Scrolled(list, item, *bar, row, depth + 1);
    } else if (!HasWidget(item) && !item.children().empty()) {
      // A group without widgets of its own: its members side by side.
      std::vector<eng::SceneObject*> cells = ShownChildren(item);
      // The lower bound of 1 avoids a division by zero when no member is shown; the loops below
      // then do nothing.
      const float w = (width - gap * static_cast<float>(cells.size() - 1)) /
                      static_cast<float>(std::max<std::size_t>(cells.size(), 1));
      for (std::size_t k = 0; k < cells.size(); ++k) {
        const float cx = x0 + (w + gap) * static_cast<float>(k);
        Box cell{{cx, y}, {cx + w, y + h}};
        if (cells[k]->GetComponent<eng::UiRect>()) continue;  // placed by its parent's pass
        Node(list, *cells[k], cell, depth + 2);
      }
      // Members with a UiRect come after the side-by-side ones, so they lie over them.
      for (eng::SceneObject* c : cells)
        if (c->GetComponent<eng::UiRect>()) Node(list, *c, RectOf(*c), depth + 2);
    } else {
      Node(list, item, row, depth + 1);
    }
    y += h + gap * squeeze;
  }
}

// One object may carry several widgets. They share the box and are painted in a fixed order, so on
// an object with both an image and a button the button is registered later and takes the pointer.
void UiPainter::Widgets(ImDrawList& list, eng::SceneObject& o, Box box) {
  const float round = 8.0f * scale_;
  bool drewSomething = false;
  if (auto* image = o.GetComponent<eng::Image>(); image && image->enabled()) {
    glm::vec4 c = image->color;
    // Plain white counts as "no colour chosen", so the name's tint is used only then; a colour set
    // on the image is kept.
    if (!image->sprite.empty() && c == glm::vec4(1.0f)) c = SpriteTint(image->sprite);
    if (image->sprite == "circle" || image->sprite == "sun") {
      list.AddCircleFilled(V(box.center()), std::min(box.size().x, box.size().y) * 0.5f, Rgba(c),
                           48);
    } else {
      list.AddRectFilled(V(box.min), V(box.max), IM_COL32(40, 44, 56, 200), round);
      // The dark plate shows the full extent and the colour covers the filled share from the left:
      // 0.25 of 200 pixels is 50.
      Box fill = box;
      fill.max.x = box.min.x + box.size().x * image->fillAmount;
      if (image->fillAmount > 0.0f) list.AddRectFilled(V(fill.min), V(fill.max), Rgba(c), round);
    }
    // An image that is not a raycast target stays out of the list, so the pointer reaches what
    // lies under it.
    if (image->raycastTarget) drawn_.push_back({o.handle(), WidgetKind::Image, box});
    drewSomething = true;
  }
  if (auto* button = o.GetComponent<eng::Button>(); button && button->enabled()) {
    const bool usable = button->interactable;
    // A held button shows as pressed only while the pointer is still over it, unless the button
    // itself reports that it is pressed.
    const bool pressed = usable && (button->pressed() || (held_ == &o && hover_ == &o));
    const bool hovered = usable && hover_ == &o;
    unsigned bg = !usable   ? IM_COL32(70, 72, 80, 230)
                  : pressed ? IM_COL32(30, 90, 170, 255)
                  : hovered ? IM_COL32(80, 150, 240, 255)
                            : IM_COL32(52, 120, 215, 245);
    if (!o.GetComponent<eng::Image>()) list.AddRectFilled(V(box.min), V(box.max), bg, round);
    list.AddRect(V(box.min), V(box.max),
                 usable ? IM_COL32(200, 225, 255, 200) : IM_COL32(110, 110, 120, 200), round, 0,
                 (hovered ? 3.0f : 1.5f) * scale_);
    if (!o.GetComponent<eng::Label>() && !LabelBelow(o))
      Text(list, box.center(), std::min(24.0f * scale_, box.size().y * 0.6f),
           usable ? IM_COL32(255, 255, 255, 255) : IM_COL32(160, 160, 168, 255), Caption(o.name()),
           box.size().x);
    // A button that is not interactable is registered too, so a press on it does not fall through
    // to the widget below.
    drawn_.push_back({o.handle(), WidgetKind::Button, box});
    drewSomething = true;
  }
  if (auto* slider = o.GetComponent<eng::Slider>(); slider && slider->enabled()) {
    // The player's slider drag code subtracts the same 14-unit padding; if the two differ, the
    // knob no longer sits under the pointer.
    const float mid = box.center().y, pad = 14.0f * scale_;
    const float x0 = box.min.x + pad, x1 = box.max.x - pad;
    const float at = x0 + (x1 - x0) * slider->normalizedValue();
    list.AddRectFilled(ImVec2(x0, mid - 4 * scale_), ImVec2(x1, mid + 4 * scale_),
                       IM_COL32(60, 66, 84, 255), 4 * scale_);
    list.AddRectFilled(ImVec2(x0, mid - 4 * scale_), ImVec2(at, mid + 4 * scale_),
                       IM_COL32(80, 170, 255, 255), 4 * scale_);
    list.AddCircleFilled(
        ImVec2(at, mid), 11.0f * scale_,
        hover_ == &o || held_ == &o ? IM_COL32(255, 255, 255, 255) : IM_COL32(220, 228, 240, 255));
    Text(list, {box.min.x + pad + 60 * scale_, box.min.y + 6 * scale_}, 16 * scale_,
         IM_COL32(190, 200, 220, 255), Caption(o.name()));
    drawn_.push_back({o.handle(), WidgetKind::Slider, box});
    drewSomething = true;
  }
  if (auto* bar = o.GetComponent<eng::Scrollbar>(); bar && bar->enabled()) {
    list.AddRectFilled(V(box.min), V(box.max), IM_COL32(50, 54, 68, 230), 6 * scale_);
    float fraction = bar->size;
    if (bar->content) {
      // A bar with no share recorded last frame, such as one just shown, starts with a handle that
      // fills the track.
      fraction = 1.0f;
      for (const auto& [shown, share] : shown_)
        if (shown.get() == &o) fraction = share;
    }
    const int axis = bar->vertical ? 1 : 0;
    const float span = box.size()[axis];
    // A track of 200 with a share of 0.05 would give 10 pixels, so the handle is raised to 20
    // units to stay grabbable, but never beyond the track.
    const float handle = std::min(span, std::max(span * fraction, 20.0f * scale_));
    Box knob{box.min + glm::vec2(3 * scale_), box.max - glm::vec2(3 * scale_)};
    // The handle travels over the track minus its own length: with 200 and 50, a value of 0.5
    // starts it 75 pixels in.
    knob.min[axis] = box.min[axis] + (span - handle) * bar->value;
    knob.max[axis] = knob.min[axis] + handle;
    const bool active = hover_ == &o || held_ == &o;
    list.AddRectFilled(V(knob.min), V(knob.max),
                       active ? IM_COL32(190, 205, 235, 255) : IM_COL32(150, 170, 210, 255),
                       6 * scale_);
    // Stores the length as drawn, after the minimum was applied, so dragging matches what is on
    // screen.
    drawn_.push_back({o.handle(), WidgetKind::Scrollbar, box, bar->vertical,
                      span > 0.0f ? handle / span : 1.0f});
    drewSomething = true;
  }
  if (auto* label = o.GetComponent<eng::Label>(); label && label->enabled()) {
    Text(list, box.center(), static_cast<float>(label->fontSize) * scale_, Rgba(label->color),
         label->text, box.size().x);
    drewSomething = true;
  }
  if (!drewSomething && o.children().empty() && !o.GetComponent<eng::Canvas>()) {
    // A marker or panel without widgets: its name, so the state it shows is visible.
    Text(list, box.center(), std::min(18.0f * scale_, box.size().y * 0.8f),
         IM_COL32(235, 200, 120, 255), Caption(o.name()));
  }
}

// Looks past other kinds of widget, so the wheel still scrolls a view when the pointer is over a
// button inside it.
const DrawnWidget* UiPainter::ScrollAt(glm::vec2 p) const {
  for (auto it = drawn_.rbegin(); it != drawn_.rend(); ++it)
    if (it->kind == WidgetKind::ScrollView && it->object && it->box.Contains(p)) return &*it;
  return nullptr;
}

// The result can be a scroll view, whose object is the scrollbar and not the content, so callers
// have to check the kind.
const DrawnWidget* UiPainter::Hit(glm::vec2 p) const {
  for (auto it = drawn_.rbegin(); it != drawn_.rend(); ++it)
    if (it->object && it->box.Contains(p)) return &*it;
  return nullptr;
}

}  // namespace window
