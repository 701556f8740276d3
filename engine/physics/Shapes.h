// World-space trigger shapes and the exact overlap tests between them. Pure geometry: no scene
// objects, no state.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace eng::phys {

enum class ShapeKind { Box, Sphere, Capsule };

struct WorldShape {  // already in world space
  ShapeKind kind = ShapeKind::Box;
  glm::vec3 center{0};             // world centre
  glm::quat rotation{1, 0, 0, 0};  // world rotation (box and capsule)
  glm::vec3 halfExtents{0.5f};     // box, already scaled
  float radius = 0.5f;             // sphere, capsule
  float halfHeight = 0.5f;         // capsule: half the distance between the two sphere centres
  int axis = 1;                    // capsule axis in local space: 0 x, 1 y, 2 z
};

struct Aabb {
  glm::vec3 min{0};
  glm::vec3 max{0};
};

// Broadphase loops run this on every candidate: evaluating all six compares is cheaper than the
// mispredicted branches of a short-circuit chain. NaN bounds overlap nothing.
inline bool AabbOverlap(const Aabb& a, const Aabb& b) {
  return (int(a.min.x <= b.max.x) & int(b.min.x <= a.max.x) & int(a.min.y <= b.max.y) &
          int(b.min.y <= a.max.y) & int(a.min.z <= b.max.z) & int(b.min.z <= a.max.z)) != 0;
}

// A shape with its rotation expanded to a matrix and its sizes made non-negative: what the
// overlap tests consume. Preparing once per move keeps matrix construction out of pair loops.
struct PreparedShape {
  ShapeKind kind = ShapeKind::Box;
  glm::vec3 center{0};
  glm::mat3 axes{1};  // columns: the local x, y, z axes in world space
  glm::vec3 halfExtents{0};
  float radius = 0;
  float halfHeight = 0;
  int axis = 1;         // clamped to 0..2
  float tolerance = 0;  // TouchTolerance of the source shape
};

// Shapes closer than this count as touching. It grows with the magnitude of the coordinates so
// that float rounding at the far end of a level never turns a resting contact into flicker.
float TouchTolerance(const WorldShape& s);

PreparedShape Prepare(const WorldShape& s);

// World bounds, padded by TouchTolerance(s): if Overlaps(a, b) then the bounds of a and b overlap.
Aabb Bounds(const WorldShape& s);
Aabb Bounds(const PreparedShape& s);

// True when the shapes intersect or touch (distance <= the larger TouchTolerance of the two).
// Every combination is exact up to float rounding and that tolerance; capsule-box minimises the
// segment-to-box distance piecewise between the points where the segment crosses the box's
// face planes, so it cannot miss a capsule whose segment passes through the box. Negative sizes
// are read as their magnitude; a non-unit rotation is normalised.
bool Overlaps(const WorldShape& a, const WorldShape& b);
bool Overlaps(const PreparedShape& a, const PreparedShape& b);

}  // namespace eng::phys
