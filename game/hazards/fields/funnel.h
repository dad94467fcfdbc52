// The funnel tornado: a body that enters its volume is caught on a spring to
// the funnel's axis (at the body's own height) and swirled around it; one that
// strays farther than maxDistance is pulled straight back until it is near
// again; leaving the volume lets it go.
#pragma once

#include <vector>

#include "engine/core/engine.h"

namespace rf {
class Collider;
class Rigidbody;
class SpringJoint;
}  // namespace rf
class SC_Caught;

class SC_Tornado : public rf::Behaviour {
 public:
  float maxDistance = 20;                        // m from the funnel: beyond it, pulled back
  rf::Vector3 rotationAxis{0, 1, 0};             // swirl axis; unit length (or zero) once started
  float lift = 45;                               // degrees the swirl force tilts
  float rotationStrength = 50;                   // N, the swirl force
  float tornadoStrength = 2;                     // N/m, the spring to the axis
  rf::Ref<rf::Rigidbody> r;                      // the funnel's own body, made kinematic
  std::vector<rf::Ref<SC_Caught>> caughtObject;  // in order of capture

  void Start() override;
  void FixedUpdate() override;
  void OnTriggerEnter(rf::Collider& other) override;
  void OnTriggerExit(rf::Collider& other) override;
  void CheckContent(std::vector<rf::ContentProblem>& out) const override;

  float GetStrength() const { return rotationStrength; }
  rf::Vector3 GetRotationAxis() const { return rotationAxis; }

 private:
  bool warnedNoBody_ = false;
};

// Added at run time to a caught body's object; kept, and reused, after release.
class SC_Caught : public rf::Behaviour {
 public:
  rf::Ref<SC_Tornado> tornadoReference;
  rf::Ref<rf::SpringJoint> spring;
  rf::Ref<rf::Rigidbody> rigid;

  void Start() override;
  void Update() override;
  void FixedUpdate() override;
  void Init(SC_Tornado& tornadoRef, rf::Ref<rf::Rigidbody> tornadoRigidbody, float springForce);
  void Release();

  // The swirl's direction for a body at `offset` from the funnel: across the
  // axis, turned 130 degrees about it and tilted by lift about the offset.
  static rf::Vector3 SwirlDirection(rf::Vector3 offset, rf::Vector3 axis, float lift);
};
