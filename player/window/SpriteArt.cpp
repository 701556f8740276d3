/*
 * Turns a sprite name into a square RGBA picture by computation. MakeSpriteArt lower-cases the
 * name to look for known words but hashes it as given; the words pick the painter and perhaps the
 * colour, and the hash supplies what they leave open. Painters hand shapes, written as signed
 * distance functions, to one Canvas, which blends them in call order, so later shapes cover
 * earlier ones. Scattered parts draw from one Sequence, so adding or removing a Next call shifts
 * every value after it. Canvas::Image finally rounds the result to bytes.
 */
#include "player/window/SpriteArt.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <glm/glm.hpp>

namespace window {

namespace {

// FNV-1a over the bytes. Unsigned overflow wraps by definition, and the cast gives bytes above 127
// the same value whether char is signed or not.
unsigned Hash(const std::string& s) {
  unsigned h = 2166136261u;
  for (char c : s) h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
  return h;
}

// A small deterministic sequence for the scattered parts of a picture.
struct Sequence {
  // Must start non-zero: xorshift maps zero to zero for ever, which is why the caller seeds it
  // with hash | 1.
  unsigned state;
  float Next() {  // 0..1
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    // The low 24 bits fit a float exactly. Both 0 and 1 can come out, so scaling by 3 and
    // truncating can give 3.
    return static_cast<float>(state & 0xffffff) / static_cast<float>(0xffffff);
  }
};

// Hue is in turns and wraps through fract: 0 gives (1, 0, 0), red. Saturation mixes from white
// towards that pure hue, then v scales the brightness.
glm::vec3 Hsv(float h, float s, float v) {
  const glm::vec3 k = glm::clamp(
      glm::abs(glm::fract(glm::vec3(h) + glm::vec3(1.0f, 2.0f / 3.0f, 1.0f / 3.0f)) * 6.0f - 3.0f) -
          1.0f,
      0.0f, 1.0f);
  return v * glm::mix(glm::vec3(1.0f), k, s);
}

bool Has(const std::string& name, const char* word) {
  return name.find(word) != std::string::npos;
}

// The colour a name asks for, or one of its own.
glm::vec3 BaseColour(const std::string& name, unsigned hash) {
  static const struct {
    const char* word;
    glm::vec3 colour;
  } kWords[] = {{"white", {0.95f, 0.95f, 0.97f}}, {"black", {0.12f, 0.12f, 0.14f}},
                {"grey", {0.55f, 0.56f, 0.6f}},   {"gray", {0.55f, 0.56f, 0.6f}},
                {"red", {0.88f, 0.22f, 0.2f}},    {"orange", {0.97f, 0.55f, 0.15f}},
                {"yellow", {0.98f, 0.83f, 0.2f}}, {"gold", {0.96f, 0.76f, 0.18f}},
                {"coin", {0.96f, 0.76f, 0.18f}},  {"green", {0.3f, 0.72f, 0.3f}},
                {"blue", {0.25f, 0.5f, 0.92f}},   {"purple", {0.6f, 0.35f, 0.8f}},
                {"pink", {0.95f, 0.5f, 0.7f}},    {"brown", {0.5f, 0.33f, 0.2f}},
                {"water", {0.55f, 0.8f, 1.0f}},   {"sun", {1.0f, 0.86f, 0.35f}}};
  // The first match in table order wins, and a word counts even inside a longer one: "scored"
  // contains "red". The table is lower case, so the name must be too.
  for (const auto& w : kWords)
    if (Has(name, w.word)) return w.colour;
  // The hue uses only the low 16 bits of the hash; Badge takes its emblem from the bits above, so
  // the two vary separately.
  return Hsv(static_cast<float>(hash & 0xffff) / 65536.0f, 0.55f, 0.9f);
}

// Shapes as signed distances in picture units (-1..1 across, y up): negative inside.
float Disc(glm::vec2 p, glm::vec2 c, float r) {
  return glm::length(p - c) - r;
}
// `half` is half the band's width: radius 0.62 with 0.06 covers distances 0.56 to 0.68.
float Ring(glm::vec2 p, glm::vec2 c, float r, float half) {
  return std::abs(glm::length(p - c) - r) - half;
}
// Exact on the outline but only approximate elsewhere. Scaling by the smaller radius understates
// distances along the longer axis, so the edge there is smoothed over slightly more than a pixel.
float Ellipse(glm::vec2 p, glm::vec2 c, glm::vec2 r) {
  return (glm::length((p - c) / r) - 1.0f) * std::min(r.x, r.y);
}
// `half` is the full half extent with the rounding included, so `round` must not exceed its
// smaller side. The first term measures outside the shrunken box, the second inside it.
float RoundBox(glm::vec2 p, glm::vec2 c, glm::vec2 half, float round) {
  const glm::vec2 q = glm::abs(p - c) - half + glm::vec2(round);
  return glm::length(glm::max(q, glm::vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - round;
}
// A convex polygon, corners counter-clockwise: the largest signed distance to its edges.
float Convex(glm::vec2 p, std::initializer_list<glm::vec2> corners) {
  float d = -1e9f;
  const glm::vec2* v = corners.begin();
  const std::size_t n = corners.size();
  for (std::size_t i = 0; i < n; ++i) {
    const glm::vec2 a = v[i], b = v[(i + 1) % n];
    const glm::vec2 edge = glm::normalize(b - a);
    // The cross product is positive to the left of an edge, which is inside for counter-clockwise
    // corners, hence the minus. Clockwise corners would turn the shape inside out, and two equal
    // neighbours would normalise a zero vector.
    d = std::max(d, -(edge.x * (p.y - a.y) - edge.y * (p.x - a.x)));
  }
  return d;
}
// A five-pointed star with one point up at distance r. `inner` is a fraction of r, not a length: r
// = 0.95 and inner = 0.45 put the notches 0.4275 from the centre.
float Star(glm::vec2 p, float r, float inner) {
  const glm::vec2 k1(0.809016994f, -0.587785252f), k2(-k1.x, k1.y);
  // Mirroring across the star's symmetry axes folds the plane into one wedge, so a single edge,
  // from tip to notch, stands for all ten.
  p.x = std::abs(p.x);
  p -= 2.0f * std::max(glm::dot(k1, p), 0.0f) * k1;
  p -= 2.0f * std::max(glm::dot(k2, p), 0.0f) * k2;
  p.x = std::abs(p.x);
  p.y -= r;
  const glm::vec2 ba = inner * glm::vec2(-k1.y, k1.x) - glm::vec2(0.0f, 1.0f);
  const float h = std::clamp(glm::dot(p, ba) / glm::dot(ba, ba), 0.0f, r);
  const float side = p.y * ba.x - p.x * ba.y;
  return glm::length(p - ba * h) * (side > 0.0f ? 1.0f : -1.0f);
}

class Canvas {
 public:
  // The picture spans 2 units, so a pixel is 2 / size wide (0.03125 at 64). It starts fully
  // transparent.
  explicit Canvas(int size) : size_(size), pixel_(2.0f / static_cast<float>(size)) {
    colour_.assign(static_cast<std::size_t>(size) * size, glm::vec4(0.0f));
  }
  // Paints `colour` wherever `shape` is inside, smoothed over one pixel at its edge.
  template <typename Shape, typename Colour>
  void Paint(Shape shape, Colour colour) {
    for (int y = 0; y < size_; ++y)
      for (int x = 0; x < size_; ++x) {
        const glm::vec2 p = At(x, y);
        // A pixel centre on the outline gets half cover; half a pixel inside gives full cover and
        // half a pixel outside none.
        const float cover = std::clamp(0.5f - shape(p) / pixel_, 0.0f, 1.0f);
        if (cover <= 0.0f) continue;
        const glm::vec4 c = colour(p);
        glm::vec4& dst = colour_[static_cast<std::size_t>(y) * size_ + x];
        const float a = c.w * cover;
        // Source-over blending with straight alpha, hence the division by the new alpha.
        // Half-covered white on an empty pixel stays white at alpha 0.5 instead of darkening
        // towards the black underneath.
        const float out = a + dst.w * (1.0f - a);
        if (out > 0.0f)
          dst = glm::vec4((glm::vec3(c) * a + glm::vec3(dst) * dst.w * (1.0f - a)) / out, out);
      }
  }
  template <typename Shape>
  void Paint(Shape shape, glm::vec4 colour) {
    Paint(shape, [colour](glm::vec2) { return colour; });
  }
  SpriteImage Image() const {
    SpriteImage out;
    out.size = size_;
    out.rgba.reserve(colour_.size() * 4);
    for (const glm::vec4& c : colour_)
      for (int i = 0; i < 4; ++i)
        out.rgba.push_back(
            static_cast<unsigned char>(std::clamp(c[i], 0.0f, 1.0f) * 255.0f + 0.5f));
    return out;
  }

 private:
  // Samples pixel centres and flips y, because rows run from the top while the shapes have y up.
  // At size 4, pixel (0, 0) lies at (-0.75, 0.75).
  glm::vec2 At(int x, int y) const {
    return {(static_cast<float>(x) + 0.5f) * pixel_ - 1.0f,
            1.0f - (static_cast<float>(y) + 0.5f) * pixel_};
  }
  int size_;
  float pixel_;
  std::vector<glm::vec4> colour_;
};

void Splash(Canvas& c, Sequence& seq) {
  c.Paint(
      [](glm::vec2 p) {
        return Disc(p, {0, 0}, 0.56f);
      },
      [](glm::vec2 p) { return glm::vec4(0.55f, 0.78f, 1.0f, 0.15f + 0.25f * glm::length(p)); });
  c.Paint(
      [](glm::vec2 p) {
        return Ring(p, {0, 0}, 0.62f, 0.06f);
      },
      glm::vec4(0.8f, 0.93f, 1.0f, 0.8f));
  const int drops = 6 + static_cast<int>(seq.Next() * 3.0f);
  for (int i = 0; i < drops; ++i) {
    // Each drop keeps to the first 40% of its own slice of the circle, so the spacing varies
    // without drops bunching up. The largest reach is 0.88 + 0.11 = 0.99, just within the picture.
    const float a =
        6.2831853f * (static_cast<float>(i) + 0.4f * seq.Next()) / static_cast<float>(drops);
    const float r = 0.76f + 0.12f * seq.Next(), size = 0.06f + 0.05f * seq.Next();
    const glm::vec2 at(std::cos(a) * r, std::sin(a) * r);
    c.Paint([at, size](glm::vec2 p) { return Disc(p, at, size); },
            glm::vec4(0.85f, 0.95f, 1.0f, 0.95f));
  }
  // A drop in the middle: a round bottom and a point above it.
  auto drop = [](glm::vec2 p) {
    // The smaller of two distances is the union of the shapes. The triangle's base lies just
    // within the disc, so the outline has no gap.
    return std::min(Disc(p, {0.0f, -0.12f}, 0.24f),
                    Convex(p, {{-0.21f, -0.02f}, {0.21f, -0.02f}, {0.0f, 0.4f}}));
  };
  c.Paint(drop, [](glm::vec2 p) {
    return glm::vec4(glm::mix(glm::vec3(0.95f, 1.0f, 1.0f), glm::vec3(0.3f, 0.6f, 0.95f),
                              std::clamp(0.5f - p.y, 0.0f, 1.0f)),
                     0.95f);
  });
}

void Footprint(Canvas& c, glm::vec3 colour) {
  const glm::vec4 ink(colour * 0.45f, 0.85f);
  c.Paint([](glm::vec2 p) { return Ellipse(p, {0.0f, -0.05f}, {0.34f, 0.5f}); }, ink);
  c.Paint([](glm::vec2 p) { return Ellipse(p, {0.0f, -0.68f}, {0.26f, 0.24f}); }, ink);
  for (int i = 0; i < 5; ++i) {
    // t runs from 0 to 1 across the toes: they go left to right along an arch that peaks at the
    // middle one, while the radius shrinks from 0.1 to 0.075.
    const float t = static_cast<float>(i) / 4.0f;
    const glm::vec2 at(-0.3f + 0.6f * t, 0.62f + 0.12f * std::sin(t * 3.14159f));
    const float r = 0.1f - 0.025f * t;
    c.Paint([at, r](glm::vec2 p) { return Disc(p, at, r); }, ink);
  }
}

void Cartoon(Canvas& c, Sequence& seq, unsigned hash) {
  const glm::vec3 sky = Hsv(0.5f + 0.15f * seq.Next(), 0.45f, 0.95f);
  const glm::vec3 ground = Hsv(0.2f + 0.15f * seq.Next(), 0.55f, 0.7f);
  // A constant distance of -1 is inside everywhere, so this fills the whole canvas and has to be
  // painted first.
  c.Paint([](glm::vec2) { return -1.0f; },
          [sky, ground](glm::vec2 p) {
            return p.y > -0.35f
                       ? glm::vec4(glm::mix(sky, glm::vec3(1.0f), 0.4f * (1.0f - p.y)), 1.0f)
                       : glm::vec4(ground, 1.0f);
          });
  const glm::vec2 sun(-0.6f + 1.2f * seq.Next(), 0.55f + 0.2f * seq.Next());
  c.Paint([sun](glm::vec2 p) { return Disc(p, sun, 0.18f); }, glm::vec4(1.0f, 0.9f, 0.3f, 1.0f));
  const glm::vec3 body = Hsv(static_cast<float>(hash & 0xff) / 256.0f, 0.7f, 0.9f);
  // The body, head and eyes all use this x and hop, so the figure moves as one piece.
  const float x = -0.5f + 1.0f * seq.Next(), hop = 0.25f * seq.Next();
  c.Paint(
      [x, hop](glm::vec2 p) {
        return RoundBox(p, {x, -0.3f + hop}, {0.17f, 0.24f}, 0.1f);
      },
      glm::vec4(body, 1.0f));
  c.Paint(
      [x, hop](glm::vec2 p) {
        return Disc(p, {x, 0.12f + hop}, 0.16f);
      },
      glm::vec4(0.98f, 0.85f, 0.7f, 1.0f));
  for (float eye : {-0.06f, 0.06f})
    c.Paint(
        [x, hop, eye](glm::vec2 p) {
          return Disc(p, {x + eye, 0.15f + hop}, 0.03f);
        },
        glm::vec4(0.1f, 0.1f, 0.1f, 1.0f));
}

void Badge(Canvas& c, glm::vec3 colour, unsigned hash) {
  const glm::vec3 top = glm::mix(colour, glm::vec3(1.0f), 0.35f), bottom = colour * 0.7f;
  // The larger, darker box shows around the smaller one as a rim 0.1 wide.
  c.Paint(
      [](glm::vec2 p) {
        return RoundBox(p, {0, 0}, {0.92f, 0.92f}, 0.28f);
      },
      glm::vec4(bottom * 0.6f, 1.0f));
  c.Paint(
      [](glm::vec2 p) {
        return RoundBox(p, {0, 0}, {0.82f, 0.82f}, 0.2f);
      },
      [top, bottom](glm::vec2 p) {
        return glm::vec4(glm::mix(bottom, top, p.y * 0.5f + 0.5f), 1.0f);
      });
  const glm::vec4 mark(glm::mix(colour, glm::vec3(1.0f), 0.8f), 0.95f);
  // Bits 16 and 17 choose the emblem: 0 disc, 1 diamond, 2 triangle, 3 three bars.
  switch ((hash >> 16) % 4) {
    case 0:
      c.Paint([](glm::vec2 p) { return Disc(p, {0, 0}, 0.38f); }, mark);
      break;
    case 1:
      c.Paint(
          [](glm::vec2 p) {
            return Convex(p, {{0, -0.45f}, {0.45f, 0}, {0, 0.45f}, {-0.45f, 0}});
          },
          mark);
      break;
    case 2:
      c.Paint(
          [](glm::vec2 p) {
            return Convex(p, {{-0.42f, -0.35f}, {0.42f, -0.35f}, {0, 0.42f}});
          },
          mark);
      break;
    default:
      for (float y : {-0.3f, 0.0f, 0.3f})
        c.Paint([y](glm::vec2 p) { return RoundBox(p, {0, y}, {0.5f, 0.07f}, 0.06f); }, mark);
      break;
  }
}

}  // namespace

SpriteImage MakeSpriteArt(const std::string& name, int size) {
  // The result may differ from the size asked for, so callers should read SpriteImage::size.
  size = std::clamp(size, 4, 1024);
  std::string lower = name;
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
  // Hashed before lower-casing, so names that differ only in case get the same kind of picture but
  // usually different hashed details.
  const unsigned hash = Hash(name);
  Sequence seq{hash | 1u};
  const glm::vec3 colour = BaseColour(lower, hash);
  Canvas c(size);
  // The order of these tests decides names with several words: "football" becomes a footprint, not
  // a ball.
  if (Has(lower, "water") || Has(lower, "splash") || Has(lower, "drop")) {
    Splash(c, seq);
  } else if (Has(lower, "foot") || Has(lower, "step")) {
    Footprint(c, colour);
  } else if (Has(lower, "star")) {
    // The darker, larger star goes first and remains visible as an outline around the second.
    c.Paint([](glm::vec2 p) { return Star(p, 0.95f, 0.45f); }, glm::vec4(colour * 0.7f, 1.0f));
    c.Paint([](glm::vec2 p) { return Star(p, 0.8f, 0.45f); }, glm::vec4(colour, 1.0f));
  } else if (Has(lower, "coin")) {
    c.Paint([](glm::vec2 p) { return Disc(p, {0, 0}, 0.92f); }, glm::vec4(colour * 0.72f, 1.0f));
    c.Paint([](glm::vec2 p) { return Disc(p, {0, 0}, 0.78f); }, glm::vec4(colour, 1.0f));
    c.Paint([](glm::vec2 p) { return Star(p, 0.5f, 0.45f); },
            glm::vec4(glm::mix(colour, glm::vec3(1.0f), 0.5f), 1.0f));
  } else if (Has(lower, "circle") || Has(lower, "sun") || Has(lower, "ball")) {
    c.Paint(
        [](glm::vec2 p) {
          return Disc(p, {0, 0}, 0.94f);
        },
        [colour](glm::vec2 p) {
          return glm::vec4(
              glm::mix(glm::vec3(1.0f), colour,
                       std::min(1.0f, 0.35f + glm::length(p - glm::vec2(-0.3f, 0.3f)))),
              1.0f);
        });
  } else if (Has(lower, "cartoon") || Has(lower, "picture") || Has(lower, "screen")) {
    Cartoon(c, seq, hash);
  } else {
    Badge(c, colour, hash);
  }
  return c.Image();
}

}  // namespace window
