/*
 * Turns colliders into world-space shapes, asks the pair finder which ones overlap, and reports
 * the changes to contact handlers. Enabling a collider gives it a proxy id and a slot in byProxy_;
 * Step then refreshes the shapes, filters the overlaps, compares them with the pairs_ kept from
 * the step before and hands the differences to Dispatch. Both pair lists must stay sorted, and
 * each flag in pairTrigger_ must stay at its pair's index. Handlers may disable colliders while
 * events are going out, so registration is checked again before each call.
 */
#include "engine/physics/Physics.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/world/World.h"

namespace eng {

namespace {
glm::quat WorldRotation(const Collider& c) {
  return c.object().transform().rotation();
}
}  // namespace

void Rigidbody::OnStep() {
  if (isKinematic || velocity == glm::vec3(0.0f)) return;
  transform().SetPosition(transform().position() +
                          velocity * static_cast<float>(world().time().fixedDeltaTime));
}

Rigidbody* Collider::attachedRigidbody() const {
  for (SceneObject* o = &object(); o; o = o->parent())
    if (auto* rb = o->GetComponent<Rigidbody>()) return rb;
  return nullptr;
}

void Collider::OnEnable() {
  world().Cache<Physics>().Add(*this);
}
void Collider::OnDisable() {
  world().Cache<Physics>().Remove(*this);
}

// The callback captures this, so the object has to stay at one address for as long as the world
// runs its fixed steps.
Physics::Physics(World& world) : world_(world) {
  world.AddFixedStep([this] { Step(); });
}

phys::WorldShape BoxCollider::worldShape() const {
  const Transform& t = object().transform();
  phys::WorldShape s;
  s.kind = phys::ShapeKind::Box;
  s.center = t.TransformPoint(center);
  s.rotation = WorldRotation(*this);
  s.halfExtents = glm::abs(size * t.lossyScale()) * 0.5f;
  return s;
}

phys::WorldShape SphereCollider::worldShape() const {
  const Transform& t = object().transform();
  glm::vec3 sc = glm::abs(t.lossyScale());
  phys::WorldShape s;
  s.kind = phys::ShapeKind::Sphere;
  s.center = t.TransformPoint(center);
  // A sphere cannot stretch, so the widest axis wins: radius 0.5 at scale (1, 2, -4) gives 2.
  s.radius = radius * std::max({sc.x, sc.y, sc.z});
  return s;
}

phys::WorldShape CapsuleCollider::worldShape() const {
  const Transform& t = object().transform();
  glm::vec3 sc = glm::abs(t.lossyScale());
  int axis = std::clamp(direction, 0, 2);
  float along = sc[axis];
  float across = std::max(sc[(axis + 1) % 3], sc[(axis + 2) % 3]);
  phys::WorldShape s;
  s.kind = phys::ShapeKind::Capsule;
  s.center = t.TransformPoint(center);
  s.rotation = WorldRotation(*this);
  s.axis = axis;
  s.radius = radius * across;
  // Half the straight part, without the caps: height 2 and radius 0.5 at scale 1 give 0.5. A
  // capsule wider than it is tall stops at 0 and becomes a sphere.
  s.halfHeight = std::max(0.0f, height * along * 0.5f - s.radius);
  return s;
}

void Physics::Add(Collider& c) {
  if (c.registered_) return;
  c.proxy_ = finder_.Add(c.worldShape());
  c.registered_ = true;
  if (c.proxy_ >= byProxy_.size()) byProxy_.resize(c.proxy_ + 1, nullptr);
  byProxy_[c.proxy_] = &c;
  ++count_;
}

// The finder may hand this id out again, so pairs that name it must go now, or its next owner
// could be seen as staying instead of entering. Compacting in place keeps the sorted order Step
// needs.
void Physics::Remove(Collider& c) {
  if (!c.registered_) return;
  phys::ProxyId id = c.proxy_;
  finder_.Remove(id);
  byProxy_[id] = nullptr;
  --count_;
  c.registered_ = false;
  std::size_t w = 0;
  for (std::size_t r = 0; r < pairs_.size(); ++r)
    if (pairs_[r].first != id && pairs_[r].second != id) {
      pairs_[w] = pairs_[r];
      pairTrigger_[w] = pairTrigger_[r];
      ++w;
    }
  pairs_.resize(w);
  pairTrigger_.resize(w);
}

void Physics::Step() {
  for (phys::ProxyId id = 0; id < byProxy_.size(); ++id) {
    Collider* c = byProxy_[id];
    if (!c) continue;
    finder_.Update(id, c->worldShape());
    if (c->stepBodyVersion_ != world_.structureVersion()) {
      c->stepBody_ = c->attachedRigidbody();
      c->stepBodyVersion_ = world_.structureVersion();
    }
  }
  scratch_.clear();
  finder_.FindOverlaps(scratch_);

  std::vector<Pair>& now = now_;
  std::vector<char>& nowTrigger = nowTrigger_;
  now.clear();
  nowTrigger.clear();
  for (const Pair& p : scratch_) {
    Collider* a = byProxy_[p.first];
    Collider* b = byProxy_[p.second];
    if (!a->stepBody_ && !b->stepBody_) continue;
    if (&a->object() == &b->object() || (a->stepBody_ && a->stepBody_ == b->stepBody_)) continue;
    now.push_back(p);
    nowTrigger.push_back(a->isTrigger || b->isTrigger);
  }

  // Each event remembers the colliders its pair had when the step began: a handler may switch a
  // collider off and another on, and the new one can take over the freed proxy id.
  std::vector<Due> enters, stays, leaves;
  enters.swap(enters_);
  stays.swap(stays_);
  leaves.swap(leaves_);
  enters.clear();
  stays.clear();
  leaves.clear();
  auto due = [&](const Pair& p, char trig) {
    return Due{p, byProxy_[p.first], byProxy_[p.second], trig != 0};
  };
  // Merges two sorted lists: with (0,1), (2,3) in pairs_ and (0,1), (1,4) in now, the result is a
  // stay for (0,1), an enter for (1,4) and a leave for (2,3).
  std::size_t i = 0, j = 0;
  while (i < now.size() || j < pairs_.size()) {
    if (j == pairs_.size() || (i < now.size() && now[i] < pairs_[j])) {
      enters.push_back(due(now[i], nowTrigger[i]));
      ++i;
    } else if (i == now.size() || pairs_[j] < now[i]) {
      leaves.push_back(due(pairs_[j], pairTrigger_[j]));
      ++j;
    } else {
      stays.push_back(due(now[i], nowTrigger[i]));
      ++i;
      ++j;
    }
  }
  // Swapped before any handler runs, so that a Remove made by a handler trims the new list, not
  // the old one.
  pairs_.swap(now);
  pairTrigger_.swap(nowTrigger);

  for (const Due& d : enters) Dispatch(d, Event::Enter);
  for (const Due& d : stays)
    if (d.trigger) Dispatch(d, Event::Stay);
  for (const Due& d : leaves)
    if (d.trigger) Dispatch(d, Event::Leave);
  enters_.swap(enters);
  stays_.swap(stays);
  leaves_.swap(leaves);
}

// Compares addresses without reading through c, which may no longer be registered.
bool Physics::Registered(phys::ProxyId id, const Collider* c) const {
  return id < byProxy_.size() && byProxy_[id] == c;
}

void Physics::Dispatch(const Due& d, Event e) {
  // Earlier handlers may have switched either side off: events stop with them.
  auto live = [&] { return Registered(d.pair.first, d.a) && Registered(d.pair.second, d.b); };
  auto call = [&](Collider& self, Collider& other) {
    SceneObject* targets[2] = {&self.object(), nullptr};
    if (self.stepBody_ && &self.stepBody_->object() != &self.object())
      targets[1] = &self.stepBody_->object();
    for (SceneObject* o : targets) {
      if (!o || !o->hasContactHandlers()) continue;
      // Indexed, with the size read each time, so the loop still holds if a handler changes the
      // list.
      for (std::size_t k = 0; k < o->components().size(); ++k) {
        if (!live()) return;
        Component* comp = o->components()[k].get();
        if (!(comp->hooks() & hooks::kContacts) || !comp->isActiveAndEnabled()) continue;
        // Step sends non-trigger pairs here only as enters, so e needs no check.
        if (!d.trigger) {
          comp->OnCollisionEnter(other);
        } else if (e == Event::Enter) {
          comp->OnTriggerEnter(other);
        } else if (e == Event::Stay) {
          comp->OnTriggerStay(other);
        } else {
          comp->OnTriggerLeave(other);
        }
      }
    }
  };
  if (!live()) return;
  call(*d.a, *d.b);
  if (!live()) return;
  call(*d.b, *d.a);
}

}  // namespace eng
