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

inline bool AabbOverlap(const Aabb& a, const Aabb& b) {
  return a.min.x <= b.max.x && b.min.x <= a.max.x && a.min.y <= b.max.y && b.min.y <= a.max.y &&
         a.min.z <= b.max.z && b.min.z <= a.max.z;
}

// Shapes closer than this count as touching. It grows with the magnitude of the coordinates so
// that float rounding at the far end of a level never turns a resting contact into flicker.
float TouchTolerance(const WorldShape& s);

// World bounds, padded by TouchTolerance(s): if Overlaps(a, b) then the bounds of a and b overlap.
Aabb Bounds(const WorldShape& s);

// True when the shapes intersect or touch (distance <= the larger TouchTolerance of the two).
// Every combination is exact up to float rounding and that tolerance; capsule-box minimises the
// segment-to-box distance piecewise between the points where the segment crosses the box's
// face planes, so it cannot miss a capsule whose segment passes through the box. Negative sizes
// are read as their magnitude; a non-unit rotation is normalised.
bool Overlaps(const WorldShape& a, const WorldShape& b);

}  // namespace eng::phys
