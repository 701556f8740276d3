#include "player/window/LayoutAudit.h"

#include <imgui.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <functional>

#include "engine/app/Settings.h"
#include "engine/ui/Ui.h"
#include "engine/world/World.h"
#include "player/window/MarkerPlace.h"

namespace window {

namespace {

constexpr float kSlack = 1.0f;         // pixels of rounding either way
constexpr float kThumb = 44.0f;        // the smallest control a thumb hits on a phone
constexpr float kOverlapShare = 0.1f;  // of the smaller text's height: touching is not overlap
constexpr float kHidesMost = 0.5f;     // of a panel's area another panel covers to take its place

bool Overlap(const Box& a, const Box& b, float slack) {
  return a.min.x + slack < b.max.x && b.min.x + slack < a.max.x && a.min.y + slack < b.max.y &&
         b.min.y + slack < a.max.y;
}

// The part two boxes share (empty when they do not meet) and a box's area.
Box Meet(const Box& a, const Box& b) {
  Box m{glm::max(a.min, b.min), glm::min(a.max, b.max)};
  m.max = glm::max(m.max, m.min);
  return m;
}

float Area(const Box& b) {
  return b.size().x * b.size().y;
}

bool Inside(const Box& inner, const Box& outer) {
  return inner.min.x >= outer.min.x - kSlack && inner.min.y >= outer.min.y - kSlack &&
         inner.max.x <= outer.max.x + kSlack && inner.max.y <= outer.max.y + kSlack;
}

std::string Size(glm::vec2 w) {
  char b[32];
  std::snprintf(b, sizeof b, "%dx%d", static_cast<int>(w.x), static_cast<int>(w.y));
  return b;
}

std::string PathOf(const eng::ObjectHandle& h) {
  return h ? h->path() : std::string("(gone)");
}

// A name a person would not write as copy: it has a digit, an underscore or a dot, or a capital
// after its first letter ("Level0", "MainPanel", "networkA.rewarded"). Plain words ("Play",
// "Yes") are also good copy, so they stay allowed.
bool IdentifierLike(const std::string& name) {
  for (std::size_t i = 0; i < name.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(name[i]);
    if (std::isdigit(c) || c == '_' || c == '.') return true;
    if (i > 0 && std::isupper(c) && std::islower(static_cast<unsigned char>(name[i - 1])))
      return true;
  }
  return false;
}

struct Covering {
  const AuditFrame& f;
  // A panel drawn after something and over it hides it: the player sees the panel, not it.
  bool Covered(const Box& b, int order) const {
    return std::any_of(f.panels.begin(), f.panels.end(), [&](const DrawnPanel& p) {
      return p.order > order && Overlap(p.box, b, 0.0f);
    });
  }
};

bool IsControl(const DrawnWidget& w) {
  return w.kind == WidgetKind::Button || w.kind == WidgetKind::Slider ||
         w.kind == WidgetKind::Scrollbar;
}

}  // namespace

ForbiddenWords ForbiddenWords::Of(eng::World& world) {
  ForbiddenWords out;
  world.ForEachObject([&](eng::SceneObject& o) {
    if (IdentifierLike(o.name())) {
      out.words.insert(o.name());
      // Its caption when that is still no plain word ("Main Panel", not "Play" of "PlayButton").
      const std::string caption = UiPainter::Caption(o.name());
      if (caption.find(' ') != std::string::npos || IdentifierLike(caption))
        out.words.insert(caption);
    }
    if (!o.tag().empty() && o.tag() != "Untagged") out.words.insert(o.tag());
  });
  for (const auto& [key, value] : world.settings().values()) out.words.insert(key);
  return out;
}

std::vector<std::string> AuditLayout(const AuditFrame& f, const ForbiddenWords& forbidden) {
  std::vector<std::string> faults;
  const std::string at = Size(f.window) + ": ";
  const Box screen{{0.0f, 0.0f}, f.window};
  const Covering cover{f};
  auto panelBox = [&](const eng::ObjectHandle& h) -> const Box* {
    for (const DrawnPanel& p : f.panels)
      if (h && p.object == h) return &p.box;
    return nullptr;
  };
  auto quote = [](const DrawnText& t) {
    return "text '" + t.text + "' (" + PathOf(t.object) + ")";
  };

  for (std::size_t i = 0; i < f.texts.size(); ++i) {
    const DrawnText& t = f.texts[i];
    if (t.fallback) faults.push_back(at + quote(t) + " is placed by the column fallback");
    if (t.cut) faults.push_back(at + quote(t) + " is cut off: it does not fit its rectangle");
    if (forbidden.Has(t.text))
      faults.push_back(at + quote(t) + " reads as an object's name, a tag or a settings key");
    if (!Inside(t.box, screen)) faults.push_back(at + quote(t) + " leaves the screen");
    if (t.floating)
      faults.push_back(at + quote(t) +
                       " floats over the world: no panel, card or chip behind it to read it on");
    if (const Box* p = panelBox(t.panel); p && !Inside(t.box, *p))
      faults.push_back(at + quote(t) + " leaves its panel " + PathOf(t.panel));
    if (cover.Covered(t.box, t.order)) continue;
    for (std::size_t k = i + 1; k < f.texts.size(); ++k) {
      const DrawnText& u = f.texts[k];
      if (cover.Covered(u.box, u.order)) continue;
      const float slack = std::min(t.box.size().y, u.box.size().y) * kOverlapShare + kSlack;
      if (Overlap(t.box, u.box, slack)) faults.push_back(at + quote(t) + " overlaps " + quote(u));
    }
    for (const DrawnWidget& w : f.widgets) {
      if (!IsControl(w) || (t.labels && w.object == t.labels) || w.object == t.object) continue;
      if (cover.Covered(w.box, w.order)) continue;
      // A text inside a control that it is part of (a card's caption) labels it.
      bool inside = false;
      for (const eng::SceneObject* up = t.object ? t.object.get() : nullptr; up; up = up->parent())
        if (w.object && up == w.object.get()) inside = true;
      if (inside) continue;
      if (Overlap(t.box, w.box, kSlack))
        faults.push_back(at + quote(t) + " overlaps the control " + PathOf(w.object));
    }
  }

  for (const DrawnWidget& w : f.widgets) {
    if (!IsControl(w)) continue;
    if (w.fallback)
      faults.push_back(at + "control " + PathOf(w.object) + " is placed by the column fallback");
    if (cover.Covered(w.box, w.order)) continue;
    if (!Inside(w.box, screen))
      faults.push_back(at + "control " + PathOf(w.object) + " leaves the screen");
    if (const Box* p = panelBox(w.panel); p && !Inside(w.box, *p))
      faults.push_back(at + "control " + PathOf(w.object) + " leaves its panel " + PathOf(w.panel));
    // A list's bar is its indicator; the list itself takes the thumb's drag.
    auto* bar = w.object ? w.object->GetComponent<eng::Scrollbar>() : nullptr;
    const bool indicator = w.kind == WidgetKind::Scrollbar && bar && bar->content;
    if (f.phone && !w.clipped && !indicator &&
        (w.box.size().x < kThumb - kSlack || w.box.size().y < kThumb - kSlack)) {
      char b[64];
      std::snprintf(b, sizeof b, " is %.0fx%.0f px, under %.0fx%.0f", w.box.size().x,
                    w.box.size().y, kThumb, kThumb);
      faults.push_back(at + "control " + PathOf(w.object) + b);
    }
  }

  // A panel laid over most of another one that leaves the other's words showing reads as one
  // screen under the wrong heading (a loading card under the level list's), or as two screens
  // in a heap. A modal one dims what is behind it, so those words plainly belong to the screen
  // it came from.
  for (const DrawnPanel& under : f.panels)
    for (const DrawnPanel& over : f.panels) {
      if (over.order <= under.order || over.modal ||
          Area(Meet(under.box, over.box)) < Area(under.box) * kHidesMost)
        continue;
      for (const DrawnText& t : f.texts)
        if (t.panel && t.panel == under.object && !cover.Covered(t.box, t.order))
          faults.push_back(at + "the panel " + PathOf(over.object) + " covers the panel " +
                           PathOf(under.object) + " but leaves its text '" + t.text + "' in view");
    }

  if (!f.panels.empty()) {
    const std::string open = PathOf(f.panels.back().object);
    for (const DrawnWidget& w : f.widgets)
      if (w.control)
        faults.push_back(at + "the on-screen control " + PathOf(w.object) +
                         " shows while the panel " + open + " is open");
    if (f.joystick)
      faults.push_back(at + "the joystick shows while the panel " + open + " is open");
    if (f.markers) faults.push_back(at + "world markers show while the panel " + open + " is open");
  }
  for (const Box& m : f.markerBoxes) {
    for (const DrawnText& t : f.texts)
      if (BoxesOverlap(m, t.box)) faults.push_back(at + "world marker over " + quote(t));
    for (const Box& figure : f.figures)
      if (BoxesOverlap(m, figure)) faults.push_back(at + "world marker over the player");
    for (const DrawnWidget& w : f.widgets)
      if (IsControl(w) && BoxesOverlap(m, w.box))
        faults.push_back(at + "world marker over the control " + PathOf(w.object));
    if (f.joystick && BoxesOverlap(m, f.joystickBox))
      faults.push_back(at + "world marker over the joystick");
  }
  std::sort(faults.begin(), faults.end());
  faults.erase(std::unique(faults.begin(), faults.end()), faults.end());
  return faults;
}

struct LayoutAuditor::Context {
  ImGuiContext* imgui = nullptr;
  std::unique_ptr<UiPainter> painter;
};

LayoutAuditor::LayoutAuditor() : context_(std::make_unique<Context>()) {
  ImGuiContext* previous = ImGui::GetCurrentContext();
  context_->imgui = ImGui::CreateContext();
  ImGui::SetCurrentContext(context_->imgui);
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;
  io.LogFilename = nullptr;
  std::string note;
  const UiFonts fonts = UiFonts::Load(*io.Fonts, &note);
  unsigned char* pixels = nullptr;
  int w = 0, h = 0;
  io.Fonts->GetTexDataAsAlpha8(&pixels, &w, &h);  // builds the atlas: glyph sizes, no GL
  context_->painter = std::make_unique<UiPainter>(fonts);
  ImGui::SetCurrentContext(previous);
}

LayoutAuditor::~LayoutAuditor() {
  if (context_->imgui) ImGui::DestroyContext(context_->imgui);
}

AuditFrame LayoutAuditor::Lay(eng::World& world, glm::vec2 window, bool phone) {
  ImGuiContext* previous = ImGui::GetCurrentContext();
  ImGui::SetCurrentContext(context_->imgui);
  ImGuiIO& io = ImGui::GetIO();
  io.DisplaySize = ImVec2(window.x, window.y);
  io.DeltaTime = 1.0f / 60.0f;
  ImGui::NewFrame();
  UiPainter& painter = *context_->painter;
  painter.Draw(world, *ImGui::GetForegroundDrawList(), window, nullptr, nullptr);
  ImGui::EndFrame();
  ImGui::SetCurrentContext(previous);

  AuditFrame f;
  f.window = window;
  f.phone = phone;
  f.texts = painter.texts();
  f.widgets = painter.drawn();
  f.panels = painter.panels();
  f.joystick = painter.controlOverlay() && painter.controlsUsable();
  f.markers = painter.markersTracking() && painter.controlsUsable();
  f.joystickBox = painter.Joystick();
  return f;
}

std::uint64_t LayoutAuditor::Signature(eng::World& world) {
  std::uint64_t h = 1469598103934665603ull;  // 64-bit FNV-1a, also where size_t is 32 bits
  auto mix = [&](std::uint64_t v) { h = (h ^ v) * 1099511628211ull; };
  world.ForEachActive([&](eng::SceneObject& o) {
    if (!eng::CanvasOf(o)) return;
    mix(reinterpret_cast<std::uintptr_t>(&o));
    if (auto* l = o.GetComponent<eng::Label>(); l && l->enabled())
      mix(std::hash<std::string>{}(l->text));
    if (auto* b = o.GetComponent<eng::Button>()) mix(b->interactable ? 3 : 5);
    if (auto* c = o.GetComponent<eng::Canvas>()) mix(c->enabled() ? 7 : 11);
  });
  return h;
}

}  // namespace window
