#include "engine/physics/Shapes.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <utility>

namespace eng::phys {

namespace {

constexpr float kRelativeTolerance = 1e-6f;

float MaxAbs(const glm::vec3& v) {
  return std::max({std::abs(v.x), std::abs(v.y), std::abs(v.z)});
}

float SizeBound(const WorldShape& s) {
  switch (s.kind) {
    case ShapeKind::Box:
      return MaxAbs(s.halfExtents);
    case ShapeKind::Sphere:
      return std::abs(s.radius);
    case ShapeKind::Capsule:
      return std::abs(s.halfHeight) + std::abs(s.radius);
  }
  return 0.0f;
}

void CapsuleSegment(const PreparedShape& s, glm::vec3& p, glm::vec3& q) {
  const glm::vec3 offset = s.axes[s.axis] * s.halfHeight;
  p = s.center - offset;
  q = s.center + offset;
}

glm::dvec3 ToBoxLocal(const PreparedShape& box, const glm::vec3& world) {
  const glm::vec3 d = world - box.center;
  return {glm::dot(d, box.axes[0]), glm::dot(d, box.axes[1]), glm::dot(d, box.axes[2])};
}

double DistSqPointBox(const glm::dvec3& p, const glm::dvec3& h) {
  const glm::dvec3 outside = p - glm::clamp(p, -h, h);
  return glm::dot(outside, outside);
}

double DistSqPointSegment(const glm::dvec3& x, const glm::dvec3& p, const glm::dvec3& q) {
  const glm::dvec3 d = q - p;
  const double len2 = glm::dot(d, d);
  const double t = len2 > 0.0 ? std::clamp(glm::dot(x - p, d) / len2, 0.0, 1.0) : 0.0;
  const glm::dvec3 e = x - (p + t * d);
  return glm::dot(e, e);
}

// The minimum is either at an interior critical point of both segments or has an endpoint on
// one of them, so the four endpoint distances plus the interior solution cover every case;
// parallel segments fall to the endpoints with no extra branch. Doubles keep the interior
// solve stable for nearly parallel capsules.
double DistSqSegmentSegment(const glm::dvec3& p1, const glm::dvec3& q1, const glm::dvec3& p2,
                            const glm::dvec3& q2) {
  double best = std::min({DistSqPointSegment(p1, p2, q2), DistSqPointSegment(q1, p2, q2),
                          DistSqPointSegment(p2, p1, q1), DistSqPointSegment(q2, p1, q1)});
  const glm::dvec3 d1 = q1 - p1;
  const glm::dvec3 d2 = q2 - p2;
  const glm::dvec3 r = p1 - p2;
  const double a = glm::dot(d1, d1);
  const double e = glm::dot(d2, d2);
  const double b = glm::dot(d1, d2);
  const double c = glm::dot(d1, r);
  const double f = glm::dot(d2, r);
  const double denom = a * e - b * b;
  if (denom > 1e-12 * a * e) {
    const double s = (b * f - c * e) / denom;
    const double t = (a * f - b * c) / denom;
    if (s >= 0.0 && s <= 1.0 && t >= 0.0 && t <= 1.0) {
      const glm::dvec3 gap = (p1 + s * d1) - (p2 + t * d2);
      best = std::min(best, glm::dot(gap, gap));
    }
  }
  return best;
}

// Squared distance from segment p0 + t d, t in [0, 1], to the origin-centred box of half size h.
// Between consecutive crossings of the six face planes every coordinate stays on one side of
// its slab, so the squared distance there is a single quadratic in t: minimising each piece
// exactly gives the true minimum (an inside piece evaluates to zero).
double DistSqSegmentBox(const glm::dvec3& p0, const glm::dvec3& p1, const glm::dvec3& h) {
  const glm::dvec3 d = p1 - p0;
  double ts[8];
  int n = 0;
  ts[n++] = 0.0;
  ts[n++] = 1.0;
  for (int i = 0; i < 3; ++i) {
    if (d[i] == 0.0) continue;
    for (const double plane : {-h[i], h[i]}) {
      const double t = (plane - p0[i]) / d[i];
      if (t > 0.0 && t < 1.0) ts[n++] = t;
    }
  }
  for (int i = 1; i < n; ++i) {  // at most eight values
    for (int j = i; j > 0 && ts[j] < ts[j - 1]; --j) std::swap(ts[j], ts[j - 1]);
  }
  double best = std::numeric_limits<double>::infinity();
  for (int k = 0; k + 1 < n; ++k) {
    const double ta = ts[k];
    const double tb = ts[k + 1];
    const double tm = 0.5 * (ta + tb);
    double qa = 0.0;  // piece: qa t^2 + 2 qb t + const
    double qb = 0.0;
    for (int i = 0; i < 3; ++i) {
      const double x = p0[i] + tm * d[i];
      double offset;
      if (x < -h[i]) {
        offset = p0[i] + h[i];
      } else if (x > h[i]) {
        offset = p0[i] - h[i];
      } else {
        continue;
      }
      qa += d[i] * d[i];
      qb += d[i] * offset;
    }
    const double t = qa > 0.0 ? std::clamp(-qb / qa, ta, tb) : ta;
    best = std::min(best, DistSqPointBox(p0 + t * d, h));
  }
  return best;
}

bool BoxBox(const PreparedShape& a, const PreparedShape& b, float tol) {
  const glm::vec3& ha = a.halfExtents;
  const glm::vec3& hb = b.halfExtents;
  // Parallel edges give near-zero cross axes; the epsilon keeps rounding from inventing a
  // separation along them. Tests are written as !(x <= bound) so that NaN never overlaps.
  constexpr float kParallelEps = 1e-6f;
  float rot[3][3];
  float absRot[3][3];
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      rot[i][j] = glm::dot(a.axes[i], b.axes[j]);
      absRot[i][j] = std::abs(rot[i][j]) + kParallelEps;
    }
  }
  const glm::vec3 d = b.center - a.center;
  const float t[3] = {glm::dot(d, a.axes[0]), glm::dot(d, a.axes[1]), glm::dot(d, a.axes[2])};

  for (int i = 0; i < 3; ++i) {
    const float rb = hb[0] * absRot[i][0] + hb[1] * absRot[i][1] + hb[2] * absRot[i][2];
    if (!(std::abs(t[i]) <= ha[i] + rb + tol)) return false;
  }
  for (int j = 0; j < 3; ++j) {
    const float ra = ha[0] * absRot[0][j] + ha[1] * absRot[1][j] + ha[2] * absRot[2][j];
    const float dist = t[0] * rot[0][j] + t[1] * rot[1][j] + t[2] * rot[2][j];
    if (!(std::abs(dist) <= ra + hb[j] + tol)) return false;
  }
  // Axes a_i x b_j are not unit length; scale the tolerance by that length to keep it a distance.
  for (int i = 0; i < 3; ++i) {
    const int i1 = (i + 1) % 3;
    const int i2 = (i + 2) % 3;
    for (int j = 0; j < 3; ++j) {
      const int j1 = (j + 1) % 3;
      const int j2 = (j + 2) % 3;
      const float ra = ha[i1] * absRot[i2][j] + ha[i2] * absRot[i1][j];
      const float rb = hb[j1] * absRot[i][j2] + hb[j2] * absRot[i][j1];
      const float dist = t[i2] * rot[i1][j] - t[i1] * rot[i2][j];
      const float len = std::sqrt(std::max(0.0f, 1.0f - rot[i][j] * rot[i][j]));
      if (!(std::abs(dist) <= ra + rb + tol * len)) return false;
    }
  }
  return true;
}

bool SphereBox(const PreparedShape& sphere, const PreparedShape& box, float tol) {
  const double reach = double(sphere.radius) + tol;
  return DistSqPointBox(ToBoxLocal(box, sphere.center), glm::dvec3(box.halfExtents)) <=
         reach * reach;
}

bool CapsuleBox(const PreparedShape& capsule, const PreparedShape& box, float tol) {
  glm::vec3 p, q;
  CapsuleSegment(capsule, p, q);
  const double reach = double(capsule.radius) + tol;
  return DistSqSegmentBox(ToBoxLocal(box, p), ToBoxLocal(box, q), glm::dvec3(box.halfExtents)) <=
         reach * reach;
}

bool SphereSphere(const PreparedShape& a, const PreparedShape& b, float tol) {
  const glm::dvec3 d = glm::dvec3(a.center) - glm::dvec3(b.center);
  const double reach = double(a.radius) + b.radius + tol;
  return glm::dot(d, d) <= reach * reach;
}

bool CapsuleSphere(const PreparedShape& capsule, const PreparedShape& sphere, float tol) {
  glm::vec3 p, q;
  CapsuleSegment(capsule, p, q);
  const double reach = double(capsule.radius) + sphere.radius + tol;
  return DistSqPointSegment(sphere.center, p, q) <= reach * reach;
}

bool CapsuleCapsule(const PreparedShape& a, const PreparedShape& b, float tol) {
  glm::vec3 p1, q1, p2, q2;
  CapsuleSegment(a, p1, q1);
  CapsuleSegment(b, p2, q2);
  const double reach = double(a.radius) + b.radius + tol;
  return DistSqSegmentSegment(p1, q1, p2, q2) <= reach * reach;
}

}  // namespace

float TouchTolerance(const WorldShape& s) {
  return kRelativeTolerance * (1.0f + MaxAbs(s.center) + SizeBound(s));
}

PreparedShape Prepare(const WorldShape& s) {
  PreparedShape p;
  p.kind = s.kind;
  p.center = s.center;
  p.axes = glm::mat3_cast(glm::normalize(s.rotation));
  p.halfExtents = glm::abs(s.halfExtents);
  p.radius = std::abs(s.radius);
  p.halfHeight = std::abs(s.halfHeight);
  p.axis = std::clamp(s.axis, 0, 2);
  p.tolerance = TouchTolerance(s);
  return p;
}

Aabb Bounds(const PreparedShape& s) {
  glm::vec3 extent(0.0f);
  switch (s.kind) {
    case ShapeKind::Box:
      for (int i = 0; i < 3; ++i) extent += glm::abs(s.axes[i]) * s.halfExtents[i];
      break;
    case ShapeKind::Sphere:
      extent = glm::vec3(s.radius);
      break;
    case ShapeKind::Capsule:
      extent = glm::abs(s.axes[s.axis]) * s.halfHeight + s.radius;
      break;
  }
  extent += s.tolerance;
  return Aabb{s.center - extent, s.center + extent};
}

Aabb Bounds(const WorldShape& s) {
  return Bounds(Prepare(s));
}

bool Overlaps(const PreparedShape& a, const PreparedShape& b) {
  const PreparedShape& x = a.kind <= b.kind ? a : b;  // Box < Sphere < Capsule
  const PreparedShape& y = a.kind <= b.kind ? b : a;
  const float tol = std::max(a.tolerance, b.tolerance);
  switch (x.kind) {
    case ShapeKind::Box:
      switch (y.kind) {
        case ShapeKind::Box:
          return BoxBox(x, y, tol);
        case ShapeKind::Sphere:
          return SphereBox(y, x, tol);
        case ShapeKind::Capsule:
          return CapsuleBox(y, x, tol);
      }
      break;
    case ShapeKind::Sphere:
      return y.kind == ShapeKind::Sphere ? SphereSphere(x, y, tol) : CapsuleSphere(y, x, tol);
    case ShapeKind::Capsule:
      return CapsuleCapsule(x, y, tol);
  }
  return false;
}

bool Overlaps(const WorldShape& a, const WorldShape& b) {
  return Overlaps(Prepare(a), Prepare(b));
}

}  // namespace eng::phys
