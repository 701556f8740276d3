// Colliders and rigid bodies. A collider takes part in overlap detection while it is enabled on
// an object active in the hierarchy; a pair is reported only when at least one side has a rigid
// body (on the collider's object or an ancestor).
#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/physics/PairFinder.h"

namespace eng {

class Registry;
// Registers the colliders and the rigid body.
void RegisterPhysicsClasses(Registry& reg);

class Rigidbody : public Component {
 public:
  bool isKinematic = false;
  glm::vec3 velocity{0.0f};  // moved by this much per second of game time unless kinematic

  void OnStep() override;
};

class Collider : public Component {
 public:
  bool isTrigger = false;
  glm::vec3 center{0.0f};

  virtual phys::WorldShape worldShape() const = 0;
  Rigidbody* attachedRigidbody() const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class Physics;
  phys::ProxyId proxy_ = 0;
  bool registered_ = false;
  Rigidbody* stepBody_ = nullptr;  // cached until the world's structure changes
  std::uint64_t stepBodyVersion_ = ~std::uint64_t{0};
};

class BoxCollider : public Collider {
 public:
  glm::vec3 size{1.0f};
  phys::WorldShape worldShape() const override;
};

class SphereCollider : public Collider {
 public:
  float radius = 0.5f;
  phys::WorldShape worldShape() const override;
};

class CapsuleCollider : public Collider {
 public:
  float radius = 0.5f;
  float height = 2.0f;  // end to end, caps included
  int direction = 1;    // axis: 0 x, 1 y, 2 z
  phys::WorldShape worldShape() const override;
};

}  // namespace eng
