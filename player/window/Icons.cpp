/*
 * Turns a name into one of a fixed set of icon words and paints that icon from filled shapes and
 * strokes. DrawIcon first asks IconFor for the word, then builds a Pen that maps icon coordinates
 * to pixels and runs the branch for that word. In those coordinates (0, 0) is the centre, 1 is
 * half the square's side and y grows downwards, so the same numbers serve at any size. Shapes go
 * into the draw list in call order, so a later one paints over an earlier one; rims, holes and
 * highlights rely on that.
 */
#include "player/window/Icons.h"

#include <imgui.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>

namespace window {

namespace {

constexpr float kPi = 3.14159265f;

struct Pen {
  ImDrawList& list;
  glm::vec2 c;  // centre
  float r;      // half the square's side

  // With the centre at (100, 50) and r = 20, P(-0.5, 0.5) is the pixel (90, 60).
  ImVec2 P(float x, float y) const { return ImVec2(c.x + x * r, c.y + y * r); }
  // Strokes scale with the icon but stay at least one pixel wide: at r = 8 a width of 0.1 would be
  // 0.8 pixels and becomes 1.
  float W(float w) const { return std::max(1.0f, w * r); }
  void Disc(float x, float y, float rad, unsigned col) const {
    list.AddCircleFilled(P(x, y), rad * r, col, 32);
  }
  void Ring(float x, float y, float rad, unsigned col, float w) const {
    list.AddCircle(P(x, y), rad * r, col, 32, W(w));
  }
  void Rect(float x0, float y0, float x1, float y1, unsigned col, float round = 0.0f) const {
    list.AddRectFilled(P(x0, y0), P(x1, y1), col, round * r);
  }
  void Line(float x0, float y0, float x1, float y1, unsigned col, float w) const {
    list.AddLine(P(x0, y0), P(x1, y1), col, W(w));
  }
  void Tri(float x0, float y0, float x1, float y1, float x2, float y2, unsigned col) const {
    list.AddTriangleFilled(P(x0, y0), P(x1, y1), P(x2, y2), col);
  }
  void Arc(float rad, float a0, float a1, unsigned col, float w) const {
    // PathArcTo only adds points to the list's current path. PathStroke draws that path and
    // empties it, so the two calls must stay together, or the next path would start with these
    // points.
    list.PathArcTo(P(0, 0), rad * r, a0, a1, 24);
    list.PathStroke(col, 0, W(w));
  }
  void Star(float outer, float inner, unsigned col) const {
    std::array<ImVec2, 10> pts;
    for (int i = 0; i < 10; ++i) {
      // The points lie 36 degrees apart, starting straight up at -90. Even ones take the outer
      // radius and odd ones the inner, which gives five tips.
      const float a = -kPi / 2 + static_cast<float>(i) * kPi / 5;
      const float rad = (i % 2 ? inner : outer) * r;
      pts[static_cast<std::size_t>(i)] = ImVec2(c.x + std::cos(a) * rad, c.y + std::sin(a) * rad);
    }
    // A star is not convex: a fan from the centre over its ten points.
    for (int i = 0; i < 10; ++i)
      list.AddTriangleFilled(ImVec2(c.x, c.y), pts[static_cast<std::size_t>(i)],
                             pts[static_cast<std::size_t>((i + 1) % 10)], col);
  }
};

// Only a value of exactly 0 means "no colour given". A colour with zero alpha but some red, green
// or blue is not 0 and is used as it is.
unsigned Or(unsigned color, unsigned fallback) {
  return color ? color : fallback;
}

const unsigned kWhite = IM_COL32(255, 255, 255, 255);
const unsigned kGold = IM_COL32(250, 196, 45, 255);
const unsigned kGoldDark = IM_COL32(196, 132, 20, 255);

}  // namespace

// Only the leading run of letters counts, in any case: "Lock2" gives "lock", while "2lock" stops
// at once and gives "". The whole run must equal an icon word, so "playbutton" is no icon.
std::string IconFor(const std::string& name) {
  std::string word;
  for (char ch : name) {
    // The cast matters because isalpha and tolower are undefined for negative values, which a
    // plain char can hold for bytes above 127.
    if (!std::isalpha(static_cast<unsigned char>(ch))) break;
    word += static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  }
  // A word added here needs its own branch in DrawIcon; without one, DrawIcon would draw nothing
  // and still return true.
  static const char* const kIcons[] = {
      "coin", "cash",    "gold", "gem",  "lock",  "star",  "sound",    "music", "pause", "play",
      "home", "restart", "next", "back", "video", "share", "settings", "check", "close"};
  for (const char* icon : kIcons)
    if (word == icon) return icon;
  if (word == "coins") return "coin";
  if (word == "highlight") return "";
  return "";
}

bool DrawIcon(ImDrawList& list, const std::string& name, Box box, unsigned color) {
  const std::string icon = IconFor(name);
  if (icon.empty()) return false;
  // The shorter side sets the scale, so the icon is not stretched: a 60x40 box gives r = 20 and
  // leaves 10 pixels free at the left and right.
  const Pen p{list, box.center(), std::min(box.size().x, box.size().y) * 0.5f};
  const unsigned ink = Or(color, kWhite);
  if (icon == "coin" || icon == "gold") {
    // The dark disc sits 0.06 lower than the bright one drawn over it, so only a thin crescent
    // shows along the bottom as the coin's edge.
    p.Disc(0, 0.06f, 0.9f, kGoldDark);
    p.Disc(0, 0, 0.9f, Or(color, kGold));
    p.Ring(0, 0, 0.66f, kGoldDark, 0.1f);
    p.Rect(-0.1f, -0.4f, 0.1f, 0.4f, kGoldDark, 0.08f);
  } else if (icon == "cash") {
    p.Rect(-0.95f, -0.55f, 0.95f, 0.55f, Or(color, IM_COL32(90, 180, 100, 255)), 0.12f);
    p.Ring(0, 0, 0.3f, IM_COL32(40, 110, 55, 255), 0.12f);
    p.Disc(-0.7f, 0, 0.09f, IM_COL32(40, 110, 55, 255));
    p.Disc(0.7f, 0, 0.09f, IM_COL32(40, 110, 55, 255));
  } else if (icon == "gem") {
    const unsigned gem = Or(color, IM_COL32(90, 200, 250, 255));
    p.Tri(-0.85f, -0.25f, 0.85f, -0.25f, 0, 0.9f, gem);
    // The top is a four-sided shape cut into two triangles along the diagonal from (0.5, -0.75) to
    // (-0.85, -0.25).
    p.Tri(-0.5f, -0.75f, 0.5f, -0.75f, -0.85f, -0.25f, gem);
    p.Tri(0.5f, -0.75f, 0.85f, -0.25f, -0.85f, -0.25f, gem);
    p.Tri(-0.3f, -0.25f, 0.3f, -0.25f, 0, 0.9f, IM_COL32(255, 255, 255, 90));
  } else if (icon == "lock") {
    // With y growing downwards, the angles from pi to 2 pi run over the top half of the circle,
    // from its left end to its right.
    p.Arc(0.42f, kPi, 2 * kPi, ink, 0.16f);
    p.Line(-0.42f, -0.32f, -0.42f, 0.0f, ink, 0.16f);
    p.Line(0.42f, -0.32f, 0.42f, 0.0f, ink, 0.16f);
    // The arc is centred on the box: lift it by drawing the body below.
    p.Rect(-0.7f, -0.05f, 0.7f, 0.9f, ink, 0.14f);
    // The keyhole has a fixed dark colour, so it stays visible whatever ink the caller passes.
    p.Disc(0, 0.38f, 0.13f, IM_COL32(40, 44, 60, 255));
  } else if (icon == "star") {
    p.Star(0.95f, 0.42f, Or(color, kGold));
  } else if (icon == "sound") {
    p.Rect(-0.85f, -0.3f, -0.4f, 0.3f, ink);
    p.Tri(-0.4f, -0.3f, 0.1f, -0.75f, 0.1f, 0.75f, ink);
    p.Tri(-0.4f, -0.3f, 0.1f, 0.75f, -0.4f, 0.3f, ink);
    // Arc works around the icon's centre only. These waves are centred on x = 0.1, so the path is
    // built by hand, opening 0.9 radians above and below the horizontal.
    p.list.PathArcTo(p.P(0.1f, 0), 0.45f * p.r, -0.9f, 0.9f, 16);
    p.list.PathStroke(ink, 0, p.W(0.12f));
    p.list.PathArcTo(p.P(0.1f, 0), 0.75f * p.r, -0.9f, 0.9f, 16);
    p.list.PathStroke(ink, 0, p.W(0.12f));
  } else if (icon == "music") {
    p.Disc(-0.45f, 0.55f, 0.26f, ink);
    p.Disc(0.45f, 0.4f, 0.26f, ink);
    // The stem stands just inside the note head's right edge, which is at -0.45 + 0.26 = -0.19, so
    // the two join without a gap.
    p.Line(-0.22f, 0.55f, -0.22f, -0.7f, ink, 0.12f);
    p.Line(0.68f, 0.4f, 0.68f, -0.85f, ink, 0.12f);
    p.list.AddQuadFilled(p.P(-0.28f, -0.7f), p.P(0.74f, -0.95f), p.P(0.74f, -0.65f),
                         p.P(-0.28f, -0.4f), ink);
  } else if (icon == "pause") {
    p.Rect(-0.6f, -0.7f, -0.15f, 0.7f, ink, 0.1f);
    p.Rect(0.15f, -0.7f, 0.6f, 0.7f, ink, 0.1f);
  } else if (icon == "play") {
    p.Tri(-0.5f, -0.8f, 0.8f, 0, -0.5f, 0.8f, ink);
  } else if (icon == "home") {
    p.Tri(-0.9f, -0.05f, 0, -0.85f, 0.9f, -0.05f, ink);
    p.Rect(-0.62f, -0.1f, 0.62f, 0.8f, ink, 0.06f);
    p.Rect(-0.18f, 0.3f, 0.18f, 0.8f, IM_COL32(40, 44, 60, 255), 0.04f);
  } else if (icon == "restart") {
    // The arc spans 1.7 pi, or 306 degrees, and leaves a 54 degree gap centred on the top.
    p.Arc(0.62f, -kPi * 0.35f, kPi * 1.35f, ink, 0.18f);
    p.Tri(0.3f, -0.95f, 0.75f, -0.25f, 0.95f, -0.85f, ink);
  } else if (icon == "next") {
    p.Tri(-0.8f, -0.7f, 0.1f, 0, -0.8f, 0.7f, ink);
    p.Tri(0.0f, -0.7f, 0.9f, 0, 0.0f, 0.7f, ink);
  } else if (icon == "back") {
    p.Line(0.8f, 0, -0.55f, 0, ink, 0.2f);
    p.Tri(-0.9f, 0, -0.25f, -0.6f, -0.25f, 0.6f, ink);
  } else if (icon == "video") {
    p.Rect(-0.9f, -0.5f, 0.35f, 0.5f, ink, 0.14f);
    p.Tri(0.35f, 0, 0.9f, -0.45f, 0.9f, 0.45f, ink);
  } else if (icon == "share") {
    p.Line(-0.5f, 0, 0.5f, -0.55f, ink, 0.12f);
    p.Line(-0.5f, 0, 0.5f, 0.55f, ink, 0.12f);
    p.Disc(-0.55f, 0, 0.25f, ink);
    p.Disc(0.55f, -0.58f, 0.25f, ink);
    p.Disc(0.55f, 0.58f, 0.25f, ink);
  } else if (icon == "settings") {
    // Eight teeth, 45 degrees apart. They start at 0.5, inside the disc of radius 0.66 drawn next,
    // so no seam shows where they meet it.
    for (int i = 0; i < 8; ++i) {
      const float a = static_cast<float>(i) * kPi / 4;
      p.Line(std::cos(a) * 0.5f, std::sin(a) * 0.5f, std::cos(a) * 0.92f, std::sin(a) * 0.92f, ink,
             0.26f);
    }
    p.Disc(0, 0, 0.66f, ink);
    p.Disc(0, 0, 0.26f, IM_COL32(40, 44, 60, 255));
  } else if (icon == "check") {
    // One path through three points, rather than two lines, so the stroke is joined at the corner.
    p.list.PathLineTo(p.P(-0.75f, 0.0f));
    p.list.PathLineTo(p.P(-0.2f, 0.55f));
    p.list.PathLineTo(p.P(0.8f, -0.6f));
    p.list.PathStroke(Or(color, IM_COL32(110, 220, 120, 255)), 0, p.W(0.24f));
  } else if (icon == "close") {
    p.Line(-0.6f, -0.6f, 0.6f, 0.6f, ink, 0.22f);
    p.Line(-0.6f, 0.6f, 0.6f, -0.6f, ink, 0.22f);
  }
  return true;
}

}  // namespace window
