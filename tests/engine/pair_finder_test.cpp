/*
 * Checks the overlap test for single shapes and the search for overlapping pairs against answers
 * worked out another way. Hand-placed shapes and a densely sampled distance in double precision
 * judge Overlaps itself. The larger finder tests then take Overlaps as given and compare both of
 * the finder's searches with brute force over a map of live shapes. Each add, update and removal
 * must reach both the finder and that map before they are compared. Pairs are compared as ordered
 * lists, so the finder has to report them sorted, lower id first.
 */
#include "engine/physics/PairFinder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <random>
#include <vector>

#include <glm/gtx/quaternion.hpp>

namespace eng::phys {
namespace {

using Pairs = std::vector<std::pair<ProxyId, ProxyId>>;

const glm::quat kIdentity{1, 0, 0, 0};

glm::quat Turn(float degrees, glm::vec3 axis) {
  return glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
}

// The second argument is half the size: glm::vec3(1) is a cube two units wide, so two of them
// touch with centres 2 apart.
WorldShape Box(glm::vec3 c, glm::vec3 h, glm::quat r = kIdentity) {
  WorldShape s;
  s.kind = ShapeKind::Box;
  s.center = c;
  s.halfExtents = h;
  s.rotation = r;
  return s;
}

WorldShape Sphere(glm::vec3 c, float r) {
  WorldShape s;
  s.kind = ShapeKind::Sphere;
  s.center = c;
  s.radius = r;
  return s;
}

// The axis is 0, 1 or 2 for the capsule's own x, y or z, before rotation. halfHeight measures the
// inner segment without the caps: radius 0.5 and halfHeight 1 reach 1.5 from the centre, so a
// sphere of radius 0.5 touches the cap at distance 2.
WorldShape Capsule(glm::vec3 c, float r, float halfHeight, int axis, glm::quat rot = kIdentity) {
  WorldShape s;
  s.kind = ShapeKind::Capsule;
  s.center = c;
  s.radius = r;
  s.halfHeight = halfHeight;
  s.axis = axis;
  s.rotation = rot;
  return s;
}

// A capsule whose segment runs from p to q.
WorldShape CapsuleBetween(glm::vec3 p, glm::vec3 q, float r) {
  const glm::vec3 d = q - p;
  // Axis 1 is chosen because the rotation carries +y onto the direction from p to q. The two
  // points must differ, since a zero length cannot be normalised.
  return Capsule(0.5f * (p + q), r, 0.5f * glm::length(d), 1,
                 glm::rotation(glm::vec3(0, 1, 0), glm::normalize(d)));
}

struct OverlapCase {
  const char* name;
  WorldShape a;
  WorldShape b;
  bool overlaps;
};

// Cube B rotated so one of its edges, running along (0,1,-1), faces the top-front edge of the unit
// cube at the origin (which runs along x). All six face axes overlap for any small gap; only the
// cross product of those two edges can separate them.
WorldShape EdgeFacingCube(float gap) {
  // The columns are B's own axes in world space. The corner where its local x and y are both 1
  // lies at (0, -1, -1) from the centre, so the edge through it, along local z, points back at the
  // origin cube.
  const float s = std::sqrt(0.5f);
  const glm::mat3 axes(glm::vec3(s, -0.5f, -0.5f), glm::vec3(-s, -0.5f, -0.5f),
                       glm::vec3(0, s, -s));
  // B's edge passes through (0, k - 1, k - 1) and the other cube's through (0, 1, 1). For gap 0.1,
  // k is about 2.0707, so the edges are 0.0707 apart in y and in z, which is 0.1 along the
  // diagonal. A negative gap makes the cubes cross.
  const float k = 1.0f + (gap + std::sqrt(2.0f)) * s;
  return Box({0, k, k}, glm::vec3(1), glm::quat_cast(axes));
}

// Points straight out of the corner (1, 1, 1). A capsule centred 1.35 along it with halfHeight 1
// has its near end 0.35 from the corner, out of reach for radius 0.3; at 1.25 the end is 0.25 away
// and touches.
const glm::vec3 kDiagonal = glm::normalize(glm::vec3(1, 1, 1));

// Rows come largely in close pairs on either side of touching. A sphere of radius 0.5 at 1.3 on
// each axis is 0.3 * sqrt(3) = 0.52 from the box corner and misses; at 1.28 it is 0.485 away and
// hits. Rows where the bounds overlap but the shapes do not, such as the diamonds, fail a test
// that stops at the bounds.
const OverlapCase kOverlapCases[] = {
    {"spheres touching", Sphere({0, 0, 0}, 0.5f), Sphere({1, 0, 0}, 0.5f), true},
    {"spheres just apart", Sphere({0, 0, 0}, 0.5f), Sphere({1.002f, 0, 0}, 0.5f), false},
    // A gap of one float step at 1.0 is within the touching tolerance.
    {"spheres within touch tolerance", Sphere({0, 0, 0}, 0.5f),
     Sphere({std::nextafter(1.0f, 2.0f), 0, 0}, 0.5f), true},
    {"sphere inside sphere", Sphere({0, 0, 0}, 2), Sphere({0.5f, 0, 0}, 0.1f), true},

    {"sphere touching box face", Box({0, 0, 0}, glm::vec3(1)), Sphere({1.5f, 0, 0}, 0.5f), true},
    {"sphere just off box face", Box({0, 0, 0}, glm::vec3(1)), Sphere({1.502f, 0, 0}, 0.5f), false},
    {"sphere off box corner", Box({0, 0, 0}, glm::vec3(1)), Sphere(glm::vec3(1.3f), 0.5f), false},
    {"sphere near corner", Box({0, 0, 0}, glm::vec3(1)), Sphere(glm::vec3(1.28f), 0.5f), true},
    {"sphere inside box", Box({0, 0, 0}, glm::vec3(2)), Sphere({0.5f, 0, 0}, 0.1f), true},
    {"sphere off rotated box face", Box({0, 0, 0}, glm::vec3(1), Turn(45, {0, 0, 1})),
     Sphere({1.2f, 1.2f, 0}, 0.3f), false},
    {"sphere touching rotated box vertex", Box({0, 0, 0}, glm::vec3(1), Turn(45, {0, 0, 1})),
     Sphere({std::sqrt(2.0f) + 0.5f, 0, 0}, 0.5f), true},

    {"boxes touching faces", Box({0, 0, 0}, glm::vec3(1)), Box({2, 0, 0}, glm::vec3(1)), true},
    {"boxes just apart", Box({0, 0, 0}, glm::vec3(1)), Box({2.002f, 0, 0}, glm::vec3(1)), false},
    {"diamonds with overlapping bounds", Box({0, 0, 0}, glm::vec3(1), Turn(45, {0, 0, 1})),
     Box({1.6f, 1.6f, 0}, glm::vec3(1), Turn(45, {0, 0, 1})), false},
    {"diamonds overlapping", Box({0, 0, 0}, glm::vec3(1), Turn(45, {0, 0, 1})),
     Box({1.4f, 1.4f, 0}, glm::vec3(1), Turn(45, {0, 0, 1})), true},
    {"edges apart, faces say overlap", Box({0, 0, 0}, glm::vec3(1)), EdgeFacingCube(0.1f), false},
    {"edges crossing", Box({0, 0, 0}, glm::vec3(1)), EdgeFacingCube(-0.05f), true},
    {"small rotated box inside big", Box({0, 0, 0}, glm::vec3(5)),
     Box({1, -1, 0.5f}, {0.3f, 0.2f, 0.1f}, Turn(37, {1, 2, 3})), true},
    {"rotated plank through box", Box({0, 0, 0}, glm::vec3(1)),
     Box({0, 0, 0}, {3, 0.05f, 0.05f}, Turn(30, {0, 1, 0})), true},

    {"capsule side touching sphere", Capsule({0, 0, 0}, 0.5f, 1, 1), Sphere({1, 0, 0}, 0.5f), true},
    {"capsule cap touching sphere", Capsule({0, 0, 0}, 0.5f, 1, 1), Sphere({0, 2, 0}, 0.5f), true},
    {"capsule cap just off sphere", Capsule({0, 0, 0}, 0.5f, 1, 1), Sphere({0, 2.01f, 0}, 0.5f),
     false},
    {"sphere beside cap, inside bounds", Capsule({0, 0, 0}, 0.5f, 1, 1),
     Sphere({0.8f, 1.8f, 0}, 0.3f), false},
    {"zero-height capsule is a sphere", Capsule({0, 0, 0}, 0.5f, 0, 2), Sphere({0, 0, 1}, 0.5f),
     true},

    {"parallel capsules touching", Capsule({0, 0, 0}, 0.5f, 1, 1),
     Capsule({1, 0.5f, 0}, 0.5f, 1, 1), true},
    {"parallel capsules apart", Capsule({0, 0, 0}, 0.5f, 1, 1), Capsule({1.01f, 0, 0}, 0.5f, 1, 1),
     false},
    {"crossed capsules touching", Capsule({0, 0, 0}, 0.5f, 2, 0), Capsule({0, 1, 0}, 0.5f, 2, 2),
     true},
    {"crossed capsules apart", Capsule({0, 0, 0}, 0.5f, 2, 0), Capsule({0, 1.01f, 0}, 0.5f, 2, 2),
     false},
    {"capsules end to end", Capsule({0, 0, 0}, 0.5f, 1, 1), Capsule({0, 3, 0}, 0.5f, 1, 1), true},
    {"capsules end to end apart", Capsule({0, 0, 0}, 0.5f, 1, 1),
     Capsule({0, 3.01f, 0}, 0.5f, 1, 1), false},
    {"rotated capsule crossing axis capsule", Capsule({0, 0, 0}, 0.5f, 2, 1, Turn(90, {0, 0, 1})),
     Capsule({0, 0.9f, 0}, 0.5f, 2, 2), true},
    // 0.05 degrees off parallel: the ends come within 0.2 - 0.0044 of each other.
    {"nearly parallel capsules, ends closer", Capsule({0, 0, 0}, 0.1f, 5, 1),
     Capsule({0.202f, 0, 0}, 0.1f, 5, 1, Turn(0.05f, {0, 0, 1})), true},
    {"nearly parallel capsules apart", Capsule({0, 0, 0}, 0.1f, 5, 1),
     Capsule({0.21f, 0, 0}, 0.1f, 5, 1, Turn(0.05f, {0, 0, 1})), false},

    {"thin capsule through box", Box({0, 0, 0}, glm::vec3(1)),
     Capsule({0, 0.5f, 0.5f}, 0.01f, 3, 0), true},
    {"thin capsule through rotated box", Box({0, 0, 0}, {1, 0.2f, 0.5f}, Turn(30, {1, 1, 0})),
     CapsuleBetween({-3, -2, -1}, {3, 2, 1.2f}, 0.001f), true},
    {"capsule inside box", Box({0, 0, 0}, glm::vec3(5)), Capsule({1, 1, 1}, 0.2f, 1, 2), true},
    {"capsule along box face touching", Box({0, 0, 0}, glm::vec3(1)),
     Capsule({0, 1.5f, 0}, 0.5f, 3, 0), true},
    {"capsule along box face apart", Box({0, 0, 0}, glm::vec3(1)),
     Capsule({0, 1.51f, 0}, 0.5f, 3, 0), false},
    {"capsule past box edge, inside bounds", Box({0, 0, 0}, glm::vec3(1)),
     Capsule({1.4f, 1.4f, 0}, 0.5f, 1, 2), false},
    {"capsule grazing box edge", Box({0, 0, 0}, glm::vec3(1)), Capsule({1.3f, 1.3f, 0}, 0.5f, 1, 2),
     true},
    {"capsule cap off box corner", Box({0, 0, 0}, glm::vec3(1)),
     Capsule(glm::vec3(1) + kDiagonal * 1.35f, 0.3f, 1, 0,
             glm::rotation(glm::vec3(1, 0, 0), kDiagonal)),
     false},
    {"capsule cap on box corner", Box({0, 0, 0}, glm::vec3(1)),
     Capsule(glm::vec3(1) + kDiagonal * 1.25f, 0.3f, 1, 0,
             glm::rotation(glm::vec3(1, 0, 0), kDiagonal)),
     true},
    {"skew capsule over rotated box", Box({0, 0, 0}, glm::vec3(1), Turn(45, {0, 0, 1})),
     CapsuleBetween({-2, 0.3f, 1.6f}, {2, -0.3f, 1.6f}, 0.55f), false},
    {"skew capsule on rotated box", Box({0, 0, 0}, glm::vec3(1), Turn(45, {0, 0, 1})),
     CapsuleBetween({-2, 0.3f, 1.6f}, {2, -0.3f, 1.6f}, 0.65f), true},
};

TEST(ShapeOverlapTest, Table) {
  for (const OverlapCase& c : kOverlapCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Overlaps(c.a, c.b), c.overlaps);
    EXPECT_EQ(Overlaps(c.b, c.a), c.overlaps);
    if (c.overlaps) {
      // Bounds that miss here would let a search by bounds drop a real pair. This includes pairs
      // that overlap only by the touch tolerance. The reverse is not checked, because bounds may
      // meet while the shapes are apart.
      EXPECT_TRUE(AabbOverlap(Bounds(c.a), Bounds(c.b))) << "bounds must contain the shape";
    }
  }
}

TEST(ShapeOverlapTest, NonFiniteNeverOverlaps) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const WorldShape shapes[] = {Box({0, 0, 0}, glm::vec3(1)), Sphere({0, 0, 0}, 1),
                               Capsule({0, 0, 0}, 1, 1, 1)};
  for (WorldShape bad : shapes) {
    // A comparison with NaN is false, so a test written as "apart if distance > reach" would
    // report an overlap. The loop variable is a copy, which keeps the shapes in the array finite
    // for the inner loop.
    bad.center.x = nan;
    for (const WorldShape& good : shapes) {
      EXPECT_FALSE(Overlaps(bad, good));
      EXPECT_FALSE(Overlaps(good, bad));
    }
  }
}

// Reference distances by sampling the capsule segment densely. Each sample is an achievable
// distance, and no point on the segment is more than half a step from one, so the true distance
// lies in [sampled - step / 2, sampled].
double DistPointSegment(glm::dvec3 x, glm::dvec3 p, glm::dvec3 q) {
  const glm::dvec3 d = q - p;
  // Clamping keeps the nearest point on the segment: beyond an end, that end is used. The segment
  // must have some length, which holds here because halfHeight is at least 0.05.
  const double t = std::clamp(glm::dot(x - p, d) / glm::dot(d, d), 0.0, 1.0);
  return glm::length(x - (p + t * d));
}

double DistPointBox(glm::dvec3 x, const WorldShape& box) {
  const glm::dmat3 axes = glm::mat3_cast(box.rotation);
  // The transpose of a rotation is its inverse, so this turns the point into the box's own frame.
  // Clamping there gives the nearest point of the box: local x of 1.5 with half extent 1 leaves
  // 0.5, and a point inside leaves 0.
  const glm::dvec3 local = glm::transpose(axes) * (x - glm::dvec3(box.center));
  const glm::dvec3 h(box.halfExtents);
  return glm::length(local - glm::clamp(local, -h, h));
}

void Segment(const WorldShape& c, glm::dvec3& p, glm::dvec3& q) {
  const glm::dvec3 axis = glm::dvec3(glm::mat3_cast(c.rotation)[c.axis]) * double(c.halfHeight);
  p = glm::dvec3(c.center) - axis;
  q = glm::dvec3(c.center) + axis;
}

TEST(ShapeOverlapTest, CapsuleAgreesWithSampledDistance) {
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> pos(-2, 2);
  std::uniform_real_distribution<float> size(0.05f, 1.5f);
  auto randomTurn = [&] { return Turn(pos(rng) * 90, {pos(rng), pos(rng), pos(rng) + 0.01f}); };
  constexpr int kSamples = 4000;
  int decided = 0;
  for (int i = 0; i < 3000; ++i) {
    const WorldShape cap =
        Capsule({pos(rng), pos(rng), pos(rng)}, size(rng), size(rng), i % 3, randomTurn());
    WorldShape other;
    switch (i % 3) {
      case 0:
        other =
            Box({pos(rng), pos(rng), pos(rng)}, {size(rng), size(rng), size(rng)}, randomTurn());
        break;
      case 1:
        other = Sphere({pos(rng), pos(rng), pos(rng)}, size(rng));
        break;
      default:
        other = Capsule({pos(rng), pos(rng), pos(rng)}, size(rng), size(rng), 1, randomTurn());
        break;
    }
    glm::dvec3 p, q, op, oq;
    Segment(cap, p, q);
    if (other.kind == ShapeKind::Capsule) Segment(other, op, oq);
    // The other shape's radius is taken off each sample, which may make it negative, and the
    // capsule's own radius is the reach it is compared with. Both ends of the segment are sampled,
    // as the loop includes kSamples.
    double sampled = std::numeric_limits<double>::infinity();
    for (int k = 0; k <= kSamples; ++k) {
      const glm::dvec3 x = p + (q - p) * (double(k) / kSamples);
      double d = 0;
      switch (other.kind) {
        case ShapeKind::Box:
          d = DistPointBox(x, other);
          break;
        case ShapeKind::Sphere:
          d = glm::length(x - glm::dvec3(other.center)) - other.radius;
          break;
        case ShapeKind::Capsule:
          d = DistPointSegment(x, op, oq) - other.radius;
          break;
      }
      sampled = std::min(sampled, d);
    }
    // The longest segment is 3, so this is at most 0.5 * 3 / 4000 = 0.000375. The slack on top
    // leaves out cases too close to touching for float rounding to settle.
    const double halfStep = 0.5 * glm::length(q - p) / kSamples;
    const double slack = 1e-4;
    const double reach = cap.radius;
    // A sample is never nearer than the true distance, so a sample within reach proves an overlap.
    // To prove a miss, half a step must come off first: with reach 0.5 and the longest segment, a
    // sample of 0.5003 could really be 0.499925, and the case counts as undecided.
    if (sampled <= reach - slack) {
      EXPECT_TRUE(Overlaps(cap, other)) << "case " << i << " distance " << sampled;
      ++decided;
    } else if (sampled - halfStep >= reach + slack) {
      EXPECT_FALSE(Overlaps(cap, other)) << "case " << i << " distance " << sampled;
      ++decided;
    }
  }
  // Guards against a test that passes by skipping its cases: at most 99 of the 3000 may be too
  // close to call.
  EXPECT_GT(decided, 2900);
}

// Brute force over the test's own record of live shapes, independent of the finder's bookkeeping.
Pairs Expected(const std::map<ProxyId, WorldShape>& live) {
  Pairs pairs;
  // The map is ordered by id, so the pairs come out sorted with the lower id first, and starting b
  // after a gives each pair once. The later comparison depends on that order.
  for (auto a = live.begin(); a != live.end(); ++a) {
    for (auto b = std::next(a); b != live.end(); ++b) {
      if (Overlaps(a->second, b->second)) pairs.emplace_back(a->first, b->first);
    }
  }
  return pairs;
}

void ExpectMatches(PairFinder& finder, const std::map<ProxyId, WorldShape>& live) {
  // A failure here leaves this helper but not the calling test. Comparing the sizes first shows a
  // lost or leftover proxy that overlaps nothing and would not appear in the pairs.
  ASSERT_EQ(finder.size(), live.size());
  const Pairs expected = Expected(live);
  Pairs broad, all;
  finder.FindOverlaps(broad);
  finder.FindOverlapsAllPairs(all);
  EXPECT_EQ(broad, expected);
  EXPECT_EQ(all, expected);
}

class RandomShapes {
 public:
  explicit RandomShapes(unsigned seed, float world) : rng_(seed), world_(world) {}

  float Uniform(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng_); }
  // Log-uniform sizes so proxies land on several grid levels.
  float Size() { return 0.05f * std::pow(60.0f, Uniform(0, 1)); }
  glm::vec3 Point() {
    return {Uniform(-world_, world_), Uniform(-world_, world_), Uniform(-world_, world_)};
  }
  glm::quat Rotation() {
    return Turn(Uniform(0, 360), {Uniform(-1, 1), Uniform(-1, 1), Uniform(-1, 1) + 0.01f});
  }
  WorldShape Shape() {
    switch (std::uniform_int_distribution<int>(0, 2)(rng_)) {
      case 0:
        return Box(Point(), {Size(), Size(), Size()}, Rotation());
      case 1:
        return Sphere(Point(), Size());
      default:
        return Capsule(Point(), Size(), Size(), std::uniform_int_distribution<int>(0, 2)(rng_),
                       Rotation());
    }
  }
  std::mt19937& rng() { return rng_; }

 private:
  std::mt19937 rng_;
  float world_;
};

TEST(PairFinderTest, BroadphaseMatchesAllPairsWhileMoving) {
  RandomShapes random(2024, 12);
  PairFinder finder;
  std::map<ProxyId, WorldShape> live;
  for (int i = 0; i < 300; ++i) {
    const WorldShape s = random.Shape();
    live[finder.Add(s)] = s;
  }
  ExpectMatches(finder, live);

  std::size_t pairsSeen = 0;
  for (int round = 0; round < 8; ++round) {
    SCOPED_TRACE(round);
    // Ids are collected and erased after the loop, because erasing the current entry would
    // invalidate the loop's iterator.
    std::vector<ProxyId> removed;
    for (auto& [id, shape] : live) {
      const float roll = random.Uniform(0, 1);
      if (roll < 0.05f) {
        removed.push_back(id);
      } else if (roll < 0.12f) {
        shape = random.Shape();  // teleport, possibly changing kind and level
      } else {
        shape.center += glm::vec3(random.Uniform(-0.1f, 0.1f), random.Uniform(-0.1f, 0.1f),
                                  random.Uniform(-0.1f, 0.1f));
        shape.rotation = glm::normalize(shape.rotation * Turn(random.Uniform(0, 10), {1, 2, 3}));
      }
      // Proxies about to be removed are updated too, with an unchanged shape. The shape is a
      // reference into the map, so the finder and the record get the same value.
      finder.Update(id, shape);
    }
    for (const ProxyId id : removed) {
      finder.Remove(id);
      live.erase(id);
    }
    for (int i = 0; i < 10; ++i) {
      const WorldShape s = random.Shape();
      const ProxyId id = finder.Add(s);
      // A reused id is fine, but one that is still live would overwrite another shape in the
      // record and hide the mistake.
      ASSERT_EQ(live.count(id), 0u);
      live[id] = s;
    }
    ExpectMatches(finder, live);
    pairsSeen += Expected(live).size();
  }
  EXPECT_GT(pairsSeen, 8u * 50u) << "scene too sparse to exercise the broadphase";
}

TEST(PairFinderTest, ReusesLowestRemovedIdFirst) {
  PairFinder finder;
  std::map<ProxyId, WorldShape> live;
  for (ProxyId expected = 0; expected < 6; ++expected) {
    const WorldShape s = Sphere({0.1f * expected, 0, 0}, 0.5f);
    ASSERT_EQ(finder.Add(s), expected);
    live[expected] = s;
  }
  // Removing in the order 3, 1, 4 tells the policies apart: last removed first would hand back 4,
  // 1, 3, and first removed first 3, 1, 4. The loop below accepts 1, 3, 4, and then 6 once the
  // freed ids are used up.
  for (const ProxyId id : {3u, 1u, 4u}) {
    finder.Remove(id);
    live.erase(id);
  }
  ExpectMatches(finder, live);

  // A reused id carries only its new shape: far away, it overlaps nothing.
  const WorldShape far = Sphere({100, 0, 0}, 0.5f);
  const WorldShape near = Box({0, 0, 0}, glm::vec3(0.2f));
  for (const ProxyId expected : {1u, 3u, 4u, 6u}) {
    const WorldShape& s = expected == 1 ? far : near;
    EXPECT_EQ(finder.Add(s), expected);
    live[expected] = s;
  }
  ExpectMatches(finder, live);
}

TEST(PairFinderTest, UpdatesTrackMovesAndResizes) {
  // Sphere b approaches a from x = 1.3: the first move leaves b's padded bounds but not its grid
  // cells, the later ones stay inside the padding.
  struct Step {
    float x, radius;
    bool touching;
  };
  // The sphere at the origin has radius 0.5. Radius 0.5 at x = 1.0 just touches, since 0.5 + 0.5 =
  // 1.0, while 1.002 is past the tolerance. The last two steps change the radius: 0.49 falls short
  // of 1.0, and 0.8 reaches 1.3 exactly.
  const Step steps[] = {
      {1.3f, 0.5f, false}, {1.0f, 0.5f, true},   {1.002f, 0.5f, false},
      {1.0f, 0.5f, true},  {1.0f, 0.49f, false}, {1.3f, 0.8f, true},
  };
  PairFinder finder;
  const ProxyId a = finder.Add(Sphere({0, 0, 0}, 0.5f));
  const ProxyId b = finder.Add(Sphere({5, 0, 0}, 0.5f));
  const Pairs touching{{a, b}};
  Pairs out;
  for (const Step& step : steps) {
    SCOPED_TRACE(step.x);
    finder.Update(b, Sphere({step.x, 0, 0}, step.radius));
    // The same vector is passed on every step, so the search has to replace its contents, or an
    // earlier pair would remain.
    finder.FindOverlaps(out);
    EXPECT_EQ(out, step.touching ? touching : Pairs{});
  }
}

TEST(PairFinderTest, HugeProxiesMeetManySmallOnes) {
  RandomShapes random(99, 0);
  PairFinder finder;
  std::map<ProxyId, WorldShape> live;
  // The top face is at y = 0.5, so a small sphere of radius 0.2 rests on it below y = 0.7. Their x
  // and z stay within 490, clear of the ground's edge at 500.
  const WorldShape ground = Box({0, 0, 0}, {500, 0.5f, 500});
  const ProxyId groundId = finder.Add(ground);
  live[groundId] = ground;
  std::size_t resting = 0;
  ProxyId firstSmall = 0;
  for (int i = 0; i < 400; ++i) {
    float y = random.Uniform(0.6f, 0.8f);
    if (std::abs(y - 0.7f) < 0.01f) y = 0.65f;  // keep clear of the touching distance
    const WorldShape s = Sphere({random.Uniform(-490, 490), y, random.Uniform(-490, 490)}, 0.2f);
    // Counted from the height alone, so the later check on ground pairs does not depend on
    // Overlaps, as the brute force does.
    if (y < 0.7f) ++resting;
    const ProxyId id = finder.Add(s);
    if (i == 0) firstSmall = id;
    live[id] = s;
  }
  ExpectMatches(finder, live);
  Pairs out;
  finder.FindOverlaps(out);
  const auto onGround = std::count_if(out.begin(), out.end(), [&](const auto& p) {
    return p.first == groundId || p.second == groundId;
  });
  EXPECT_EQ(std::size_t(onGround), resting);

  // Zones beyond any grid level, and bounds that are not finite, fall back to testing everyone.
  const WorldShape everywhere = Sphere({0, 0, 0}, 1e20f);
  live[finder.Add(everywhere)] = everywhere;
  // Overlaps nothing, yet it must still count towards the finder's size and leave the other pairs
  // unchanged.
  const WorldShape broken = Sphere({std::numeric_limits<float>::quiet_NaN(), 0, 0}, 1);
  live[finder.Add(broken)] = broken;
  ExpectMatches(finder, live);

  // A small proxy growing into a huge one and back moves between levels.
  for (const float radius : {50.0f, 1e20f, 0.1f}) {
    // The record changes first and its shape is then handed to the finder, so both hold the same
    // radius when compared. The centre stays put, so only the size can move the proxy between
    // levels.
    live[firstSmall].radius = radius;
    finder.Update(firstSmall, live[firstSmall]);
    ExpectMatches(finder, live);
  }
}

}  // namespace
}  // namespace eng::phys
