/*
 * Returns objects to a stored pose on a timer. Each Start looks up the body, fills in the pose and
 * starts an endless routine that waits, then resets. Both classes share ResetBody, which works
 * through the Rigidbody if there is one and through the transform otherwise. resetGameObject2 also
 * moves itself in each Update, so a reset sends it back to begin its drive again.
 */
#include "game/hazards/mechanisms/resetters.h"

#include <fmt/format.h>

#include "engine/core/game_api.h"
#include "engine/physics/rigidbody.h"
#include "engine/reflect/register.h"

using namespace rf;

namespace {

// Positions are logged with two decimals, rotations with five, since small changes in a
// quaternion's parts matter more.
std::string Text(Vector3 v) { return fmt::format("({:.2f}, {:.2f}, {:.2f})", v.x, v.y, v.z); }
std::string Text(Quaternion q) {
  return fmt::format("({:.5f}, {:.5f}, {:.5f}, {:.5f})", q.x, q.y, q.z, q.w);
}

// The kinematic flick is meant to stop the body; within one step the world only
// sees the last mode, so its speed is dropped here as well. Then the pose is set.
void ResetBody(Transform& t, Rigidbody* rb, Vector3 position, Quaternion rotation) {
  if (rb) {
    rb->setIsKinematic(true);
    rb->setIsKinematic(false);
    rb->setVelocity(Vector3::zero());
    rb->setAngularVelocity(Vector3::zero());
    // The pose goes through the body rather than the transform, so the physics state itself is
    // what gets moved.
    rb->setPosition(position);
    rb->setRotation(rotation);
  } else {
    t.SetPositionAndRotation(position, rotation);
  }
}

void NeedsBody(const Component& c, std::vector<ContentProblem>& out) {
  if (!c.gameObject().GetComponent<Rigidbody>())
    out.push_back({"rb", "no Rigidbody on its object to reset"});
}

}  // namespace

void ResetGameObject::Start() {
  Debug::Log(Text(transform().rotation()));
  rb = gameObject().GetComponent<Rigidbody>();
  // Overwrites any position loaded from content, so changing that field in the level has no effect
  // after Start.
  initialPosition = {-1.32f, 0, -2.84f};
  // The reset keeps the rotation the object starts with.
  initialRotation = transform().rotation();
  StartCoroutine(ResetPeriodically());
}

Routine ResetGameObject::ResetPeriodically() {
  for (;;) {
    // The wait comes first, so the first reset happens 6 s after the start, not at once.
    co_await WaitForSeconds(kPeriod);
    ResetToInitialPosition();
  }
}

void ResetGameObject::ResetToInitialPosition() {
  ResetBody(transform(), rb.get(), initialPosition, initialRotation);
}

void ResetGameObject::CheckContent(std::vector<ContentProblem>& out) const {
  NeedsBody(*this, out);
}

void resetGameObject2::Start() {
  Debug::Log(Text(transform().position()));
  Debug::Log(Text(transform().rotation()));
  rb = gameObject().GetComponent<Rigidbody>();
  initialPosition = {-22.1f, 0.25f, 61.7f};
  // In x, y, z, w order this is a turn about the y axis of roughly 160 degrees; unlike in
  // ResetGameObject, the starting rotation is not kept.
  initialRotation = {0, -0.98496f, 0, -0.17279f};
  StartCoroutine(ResetPeriodically());
}

void resetGameObject2::Update() { MoveObject(); }

Routine resetGameObject2::ResetPeriodically() {
  for (;;) {
    co_await WaitForSeconds(kPeriod);
    ResetToInitialPosition();
  }
}

void resetGameObject2::ResetToInitialPosition() {
  ResetBody(transform(), rb.get(), initialPosition, initialRotation);
}

void resetGameObject2::MoveObject() {
  float length = moveDirection.magnitude();
  // Normalising makes moveSpeed the only control of pace: 5 m/s over a 0.02 s frame is 0.1 m,
  // whatever the vector's length. A near-zero direction leaves the object in place.
  Vector3 direction = length > 0.00001f ? moveDirection / length : Vector3::zero();
  transform().Translate(transform().TransformDirection(direction) *
                        (moveSpeed * Time::deltaTime()));
}

void resetGameObject2::CheckContent(std::vector<ContentProblem>& out) const {
  NeedsBody(*this, out);
}

RF_COMPONENT(ResetGameObject, Behaviour) {
  t.field("initialPosition", &ResetGameObject::initialPosition);
  t.field("initialRotation", &ResetGameObject::initialRotation);
  t.field("rb", &ResetGameObject::rb);
  t.op("ResetToInitialPosition", &ResetGameObject::ResetToInitialPosition);
}

RF_COMPONENT(resetGameObject2, Behaviour) {
  t.field("initialPosition", &resetGameObject2::initialPosition);
  t.field("initialRotation", &resetGameObject2::initialRotation);
  t.field("rb", &resetGameObject2::rb);
  t.field("moveDirection", &resetGameObject2::moveDirection);
  t.field("moveSpeed", &resetGameObject2::moveSpeed);
  t.op("ResetToInitialPosition", &resetGameObject2::ResetToInitialPosition);
  t.op("MoveObject", &resetGameObject2::MoveObject);
}
