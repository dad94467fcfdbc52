/*
 * Resizes a puppet from values captured once at Start. Capture records the authored scale, bodies
 * and masses, and Apply then compares the wanted scale with the applied one and does nothing while
 * they agree. LateUpdate calls Apply too, which picks up a value that was stored without being
 * applied.
 */
#include "engine/kits/puppet/puppet_scale.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/kits/puppet/ragdoll_puppet.h"
#include "engine/physics/checked_property.h"
#include "engine/physics/rigidbody.h"

namespace rf {

namespace {

int Depth(const Transform& t) {
  int d = 0;
  for (const Transform* p = t.parent(); p; p = p->parent()) ++d;
  return d;
}

}  // namespace

Status PuppetScale::setMasterScale(float s) {
  if (!std::isfinite(s) || s <= 0)
    return Error{"masterScale must be more than 0, got " + std::to_string(s)};
  masterScale_ = s;
  // Before Start there are no authored values to scale from, so the number is only stored.
  if (captured_ && isActiveAndEnabled()) Apply();
  return {};
}

void PuppetScale::Start() {
  Capture();
  Apply();
}

void PuppetScale::LateUpdate() { Apply(); }

void PuppetScale::Capture() {
  authoredScale_ = transform().localScale();
  bodies_ = gameObject().GetComponentsInChildren<Rigidbody>(true);
  // Apply places bodies in this order: moving a parent carries its children along, so a child must
  // be placed after it.
  std::stable_sort(bodies_.begin(), bodies_.end(), [](Rigidbody* a, Rigidbody* b) {
    return Depth(a->transform()) < Depth(b->transform());
  });
  authoredMasses_.clear();
  for (Rigidbody* rb : bodies_) authoredMasses_.push_back(rb->mass());
  captured_ = true;
}

void PuppetScale::Apply() {
  if (!captured_ || std::fabs(masterScale_ - applied_) < 1e-6f) return;
  // Relative to the last applied scale: going from 2 to 3 spreads the bodies by 1.5.
  float ratio = masterScale_ / applied_;
  RagdollPuppet* puppet = GetComponent<RagdollPuppet>();
  // Grow from the point under the centre of mass at the lowest body, so a standing
  // ragdoll stays on its feet and a flying one grows in place.
  std::vector<Vector3> before;
  Vector3 centre;
  float mass = 0, lowest = INFINITY;
  for (Rigidbody* rb : bodies_) {
    // Positions must be read before the root is rescaled below, which moves the children.
    before.push_back(rb->transform().position());
    centre += rb->worldCenterOfMass() * rb->mass();
    mass += rb->mass();
    lowest = std::min(lowest, before.back().y);
  }
  Vector3 pivot =
      bodies_.empty() ? transform().position() : Vector3(centre.x / mass, lowest, centre.z / mass);
  transform().setLocalScale(authoredScale_ * masterScale_);
  for (size_t i = 0; i < bodies_.size(); ++i) {
    Rigidbody* rb = bodies_[i];
    // Masses start from the authored ones, so repeated changes don't pile up rounding; scale 2
    // gives 8 times the mass.
    rb->setPosition(pivot + (before[i] - pivot) * ratio);
    (void)rb->setMass(authoredMasses_[i] * masterScale_ * masterScale_ * masterScale_);
  }
  if (PhysicsWorld* w = Engine::HasCurrent() ? engine().GetSystem<PhysicsWorld>() : nullptr)
    w->ScaleChanged(gameObject());
  if (puppet) puppet->SetAppliedScale(masterScale_);
  applied_ = masterScale_;
}

RF_COMPONENT(PuppetScale, Behaviour) {
  CheckedProperty(t, "masterScale", &PuppetScale::masterScale, &PuppetScale::setMasterScale);
}

}  // namespace rf
