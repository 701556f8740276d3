// The layout audit: lays the UI out as the window would, without drawing, and lists what a player
// would trip over: a text over another text or a control it does not name, outside its panel or
// the screen, cut off, or reading like an identifier (an object's name such as "Level0" or "Main
// Panel", a tag, a settings key) or floating over the world with nothing behind it; a panel laid
// over most of another that leaves the other's words in view; a control under 44 x 44 pixels on a
// phone-sized screen; an on-screen control, the joystick or a world marker while a panel is open; a
// world marker over a text, a control, the joystick or the player's figure; anything placed by the
// column fallback rather than a rectangle or a layout group.
#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "player/window/UiPainter.h"

namespace eng {
class World;
}

namespace window {

// One screen size's layout of one frame, as the audit reads it.
struct AuditFrame {
  glm::vec2 window{0.0f};
  bool phone = false;  // the controls must be large enough for a thumb
  std::vector<DrawnText> texts;
  std::vector<DrawnWidget> widgets;
  std::vector<DrawnPanel> panels;
  bool joystick = false, markers = false;
  Box joystickBox;
  // The world markers as placed on screen and the player's figures they must leave in view.
  std::vector<Box> markerBoxes, figures;
};

// What no text may read: identifier-like object names and their captions, tags, settings keys.
struct ForbiddenWords {
  std::set<std::string> words;
  static ForbiddenWords Of(eng::World& world);
  bool Has(const std::string& text) const { return words.count(text) != 0; }
};

// The faults of one frame, one line each ("844x390: text 'Start' overlaps text 'Go' ...").
std::vector<std::string> AuditLayout(const AuditFrame& frame, const ForbiddenWords& forbidden);

// Lays frames out offscreen, with its own ImGui context and fonts; no GL is needed.
class LayoutAuditor {
 public:
  LayoutAuditor();
  ~LayoutAuditor();
  LayoutAuditor(const LayoutAuditor&) = delete;
  LayoutAuditor& operator=(const LayoutAuditor&) = delete;

  AuditFrame Lay(eng::World& world, glm::vec2 window, bool phone);
  // A cheap digest of what the screens show now (shown widgets and their texts), so a run can
  // lay out again only when it changed.
  static std::uint64_t Signature(eng::World& world);

 private:
  struct Context;
  std::unique_ptr<Context> context_;
};

}  // namespace window
