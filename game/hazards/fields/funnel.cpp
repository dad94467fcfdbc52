#include "game/hazards/fields/funnel.h"

#include <algorithm>

#include "engine/core/game_api.h"
#include "engine/physics/physics.h"
#include "engine/reflect/register.h"

using namespace rf;

void SC_Tornado::Start() {
  rotationAxis = rotationAxis.normalized();
  r = GetComponent<Rigidbody>();
  if (r) r->setIsKinematic(true);
}

void SC_Tornado::OnTriggerEnter(Collider& other) {
  Rigidbody* body = other.attachedRigidbody();
  if (!body || body->isKinematic()) return;
  // The spring and the swirl act on the body of the collider's own object.
  if (&body->gameObject() != &other.gameObject()) return;
  if (!r) {
    if (!warnedNoBody_)
      Debug::LogWarning("SC_Tornado on '" + PathOf(gameObject()) +
                        "' has no rigid body to tie caught bodies to; catching nothing");
    warnedNoBody_ = true;
    return;
  }
  SC_Caught* caught = other.gameObject().GetComponent<SC_Caught>();
  if (!caught) caught = &other.gameObject().AddComponent<SC_Caught>();
  caught->Init(*this, r, tornadoStrength);
  if (std::find(caughtObject.begin(), caughtObject.end(), caught) == caughtObject.end())
    caughtObject.emplace_back(caught);
}

void SC_Tornado::OnTriggerExit(Collider& other) {
  SC_Caught* caught = other.gameObject().GetComponent<SC_Caught>();
  if (!caught) return;
  caught->Release();
  std::erase_if(caughtObject, [&](const Ref<SC_Caught>& c) { return c == caught; });
}

void SC_Tornado::FixedUpdate() {
  Vector3 at = transform().position();
  for (const Ref<SC_Caught>& caught : caughtObject) {
    if (!caught) continue;
    Vector3 v = at - caught->transform().position();
    if (v.magnitude() > maxDistance) {
      // Straight back, as hard as it is far; no swirl until it is near again.
      if (caught->rigid) caught->rigid->AddForce(v, ForceMode::Force);
      caught->setEnabled(false);
    } else {
      caught->setEnabled(true);
    }
  }
}

void SC_Tornado::CheckContent(std::vector<ContentProblem>& out) const {
  bool volume = false;
  for (Collider* c : gameObject().GetComponents<Collider>()) volume = volume || c->isTrigger();
  if (!volume)
    out.push_back({"", "no catch volume: the funnel needs a trigger collider on its object"});
  if (!GetComponent<Rigidbody>())
    out.push_back({"r", "no rigid body on the funnel's object to tie caught bodies to"});
}

void SC_Caught::Start() {
  if (!rigid) rigid = GetComponent<Rigidbody>();
}

void SC_Caught::Init(SC_Tornado& tornadoRef, Ref<Rigidbody> tornadoRigidbody, float springForce) {
  setEnabled(true);
  tornadoReference = &tornadoRef;
  if (!rigid) rigid = GetComponent<Rigidbody>();
  auto& joint = gameObject().AddComponent<SpringJoint>();
  joint.setSpring(springForce);
  joint.setConnectedBody(tornadoRigidbody);
  joint.setAutoConfigureConnectedAnchor(false);
  joint.setConnectedAnchor({0, transform().position().y, 0});
  spring = &joint;
}

void SC_Caught::Update() {
  // Keep the anchor at the body's height: the spring pulls across, never up or down.
  if (!spring) return;
  Vector3 a = spring->connectedAnchor();
  spring->setConnectedAnchor({a.x, transform().position().y, a.z});
}

Vector3 SC_Caught::SwirlDirection(Vector3 offset, Vector3 axis, float lift) {
  Vector3 d = offset;
  // A body on the axis has no direction across it; normalized() gives zero
  // there rather than dividing by a zero length, and the body gets no swirl.
  if (axis != Vector3::zero()) d -= axis * Vector3::Dot(d, axis);
  d = d.normalized();
  Vector3 n = axis != Vector3::zero() ? Quaternion::AngleAxis(130, axis) * d : d;
  return d != Vector3::zero() ? Quaternion::AngleAxis(lift, d) * n : n;
}

// The editor also shows the swirl as a red line of 10 times it from the body.
void SC_Caught::FixedUpdate() {
  if (!tornadoReference || !rigid) return;
  SC_Tornado& t = *tornadoReference;
  Vector3 offset = transform().position() - t.transform().position();
  Vector3 n = SwirlDirection(offset, t.GetRotationAxis(), t.lift);
  rigid->AddForce(n * t.GetStrength(), ForceMode::Force);
}

void SC_Caught::Release() {
  setEnabled(false);
  if (spring) Destroy(spring.get());
  spring.reset();
}

RF_COMPONENT(SC_Tornado, Behaviour) {
  t.field("maxDistance", &SC_Tornado::maxDistance);
  t.field("rotationAxis", &SC_Tornado::rotationAxis);
  t.field("lift", &SC_Tornado::lift);
  t.field("rotationStrength", &SC_Tornado::rotationStrength);
  t.field("tornadoStrength", &SC_Tornado::tornadoStrength);
  t.field("r", &SC_Tornado::r);
  t.field("caughtObject", &SC_Tornado::caughtObject);
}

RF_COMPONENT(SC_Caught, Behaviour) {
  t.field("tornadoReference", &SC_Caught::tornadoReference);
  t.field("spring", &SC_Caught::spring);
  t.field("rigid", &SC_Caught::rigid);
  t.op("Release", &SC_Caught::Release);
}
