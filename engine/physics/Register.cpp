/*
 * Ties the type and field names a scene file spells to the C++ classes and members they fill, so
 * renaming a string here breaks the scenes that use it.
 */
#include "engine/core/Registry.h"
#include "engine/physics/Collider.h"

namespace eng {

void RegisterPhysicsClasses(Registry& reg) {
  reg.Class<Rigidbody>("Rigidbody")
      .Field("isKinematic", &Rigidbody::isKinematic)
      .Field("velocity", &Rigidbody::velocity);
  reg.Class<Collider>("Collider")
      .Field("isTrigger", &Collider::isTrigger)
      .Field("center", &Collider::center);
  // Collider is given as the base, so isTrigger and center are not repeated per shape.
  reg.Class<BoxCollider, Collider>("BoxCollider").Field("size", &BoxCollider::size);
  reg.Class<SphereCollider, Collider>("SphereCollider").Field("radius", &SphereCollider::radius);
  reg.Class<CapsuleCollider, Collider>("CapsuleCollider")
      .Field("radius", &CapsuleCollider::radius)
      .Field("height", &CapsuleCollider::height)
      .Field("direction", &CapsuleCollider::direction);
}

}  // namespace eng
