/*
 * Makes physics bodies follow a target pose and shows the result on the target's bones. Setup
 * learns the hierarchy, the offsets between bodies and bones, and the inertias, and sets ready_,
 * which the per-frame and per-step work waits for. Each frame OnFrameBegin can restore the bones,
 * then LateUpdate reads them as targets and blends the bodies' pose back onto them. Each physics
 * step BeforeStep pulls the bodies toward the targets last read. Disconnecting a muscle takes its
 * whole subtree out of that pull. The entries of state_ run parallel to muscles_.
 */
#include "engine/kits/puppet/ragdoll_puppet.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_api.h"
#include "engine/core/same_bits.h"
#include "engine/kits/puppet/joint_break_broadcaster.h"
#include "engine/physics/checked_property.h"

namespace rf {

namespace {

// A target that jumps (a teleported root) must not fling the bodies after it.
constexpr float kMaxTargetSpeed = 20;  // m/s

// Infinity and NaN are refused along with negatives; the setters that use this return the error
// and keep their old value.
Status NonNegative(float v, const char* what) {
  if (!std::isfinite(v) || v < 0) return Error{std::string(what) + " must be 0 or more"};
  return {};
}

// Out-of-range weights are clamped without an error, so 1.5 becomes 1, while NaN or infinity
// leaves the old weight in place.
float Clamp01OrKeep(float v, float old) { return std::isfinite(v) ? Mathf::Clamp01(v) : old; }

}  // namespace

RagdollPuppet::~RagdollPuppet() {
  // The world must not keep a listener that no longer exists; listening_ is still set here if
  // OnDisable has not run.
  if (PhysicsWorld* w = listening_ ? World() : nullptr) w->RemoveStepListener(*this);
}

void RagdollPuppet::setPinWeight(float w) { pinWeight_ = Clamp01OrKeep(w, pinWeight_); }
void RagdollPuppet::setPinPower(float p) {
  pinPower_ = std::isfinite(p) ? std::max(0.0f, p) : pinPower_;
}
void RagdollPuppet::setMuscleWeight(float w) { muscleWeight_ = Clamp01OrKeep(w, muscleWeight_); }
void RagdollPuppet::setMappingWeight(float w) { mappingWeight_ = Clamp01OrKeep(w, mappingWeight_); }

Status RagdollPuppet::setPinDistanceFalloff(float v) {
  if (Status s = NonNegative(v, "pinDistanceFalloff"); !s) return s;
  pinDistanceFalloff_ = v;
  return {};
}
Status RagdollPuppet::setPinSpring(float v) {
  if (Status s = NonNegative(v, "pinSpring"); !s) return s;
  pinSpring_ = v;
  return {};
}
Status RagdollPuppet::setPinDamper(float v) {
  if (Status s = NonNegative(v, "pinDamper"); !s) return s;
  pinDamper_ = v;
  return {};
}
Status RagdollPuppet::setMuscleSpring(float v) {
  if (Status s = NonNegative(v, "muscleSpring"); !s) return s;
  muscleSpring_ = v;
  return {};
}
Status RagdollPuppet::setMuscleDamper(float v) {
  if (Status s = NonNegative(v, "muscleDamper"); !s) return s;
  muscleDamper_ = v;
  return {};
}
Status RagdollPuppet::setExplodeSpeed(float v) {
  if (Status s = NonNegative(v, "explodeSpeed"); !s) return s;
  explodeSpeed_ = v;
  return {};
}

// Bodies must be unique because MuscleIndexOf maps a body back to one index and returns the first
// match. On a duplicate the old list stays.
Status RagdollPuppet::setMuscleList(std::vector<Muscle> list) {
  for (size_t i = 0; i < list.size(); ++i)
    for (size_t j = 0; j < i; ++j)
      if (list[i].rigidbody == list[j].rigidbody)
        return Error{"muscles " + std::to_string(j) + " and " + std::to_string(i) +
                     " share one rigidbody"};
  muscles_ = std::move(list);
  // state_ and depthOrder_ still describe the old list, so the frame and step work stops until
  // Setup has run again.
  ready_ = false;
  return {};
}

// Bounds come from state_, not muscles_, because state_ is empty until Setup; before that the
// answer is false.
bool RagdollPuppet::IsConnected(int i) const {
  return i >= 0 && i < static_cast<int>(state_.size()) && state_[i].connected;
}

int RagdollPuppet::ParentOf(int i) const {
  return i >= 0 && i < static_cast<int>(state_.size()) ? state_[i].parent : -1;
}

// Climbs from each muscle toward the root and keeps those that pass through index, which includes
// index itself. With parents {-1, 0, 1, 0}, Subtree(1) gives {1, 2}. The result is in list order,
// not by depth.
std::vector<int> RagdollPuppet::Subtree(int index) const {
  std::vector<int> out;
  for (int i = 0; i < static_cast<int>(state_.size()); ++i)
    for (int p = i; p >= 0; p = state_[p].parent)
      if (p == index) {
        out.push_back(i);
        break;
      }
  return out;
}

int RagdollPuppet::MuscleIndexOf(const Rigidbody& rb) const {
  for (size_t i = 0; i < muscles_.size(); ++i)
    if (muscles_[i].rigidbody.get() == &rb) return static_cast<int>(i);
  return -1;
}

// Unlike ParentOf, these throw for an index outside state_, which includes any index before Setup.
Vector3 RagdollPuppet::TargetPosition(int i) const { return state_.at(i).targetPosition; }
Quaternion RagdollPuppet::TargetRotation(int i) const { return state_.at(i).targetRotation; }

PhysicsWorld* RagdollPuppet::World() const {
  return Engine::HasCurrent() ? engine().GetSystem<PhysicsWorld>() : nullptr;
}

void RagdollPuppet::OnEnable() {
  if (PhysicsWorld* w = World()) {
    w->AddStepListener(*this);
    // Set only when a world took the listener, so that OnDisable and the destructor remove just
    // what was added.
    listening_ = true;
  }
}

void RagdollPuppet::OnDisable() {
  if (PhysicsWorld* w = listening_ ? World() : nullptr) w->RemoveStepListener(*this);
  listening_ = false;
}

void RagdollPuppet::Start() { Setup(); }

// Learns the hierarchy and the rest pose, once every body of the rig is awake.
void RagdollPuppet::Setup() {
  const int n = static_cast<int>(muscles_.size());
  // Starts every muscle from a fresh state, dropping earlier parents, depths and memos.
  state_.assign(n, State{});
  const Transform& root = transform();
  Quaternion rootRot = root.rotation();
  for (int i = 0; i < n; ++i) {
    Rigidbody* rb = muscles_[i].rigidbody.get();
    if (!rb) {
      Debug::LogError("RagdollPuppet on '" + PathOf(gameObject()) + "': muscle " +
                      std::to_string(i) + " has no rigidbody");
      state_[i].connected = false;
      continue;
    }
    // The nearest ancestor body that is in the list becomes the parent. A body outside the list
    // yields -1 and the climb goes on past it.
    for (const Transform* p = rb->transform().parent(); p && state_[i].parent < 0; p = p->parent())
      if (Rigidbody* up = p->gameObject().GetComponent<Rigidbody>())
        state_[i].parent = MuscleIndexOf(*up);
    const Transform& t = rb->transform();
    State& s = state_[i];
    s.restRotation = t.rotation();
    // Kept relative to the puppet's root, so that a muscle without a target bone has a pose that
    // travels with the root.
    s.restLocalPosition = root.InverseTransformPoint(t.position());
    s.restLocalRotation = Quaternion::Inverse(rootRot) * s.restRotation;
    if (Transform* bone = muscles_[i].target.get()) {
      // The body's rest pose as seen from its bone. ReadTargets applies this offset to get from
      // bone to body, and MapSkeleton undoes it to get from body to bone.
      s.offsetPosition = bone->InverseTransformPoint(t.position());
      s.offsetRotation = Quaternion::Inverse(bone->rotation()) * s.restRotation;
      s.boneLocalPosition = bone->localPosition();
      s.boneLocalRotation = bone->localRotation();
    }
    if (auto* b = rb->GetComponent<JointBreakBroadcaster>()) {
      if (b->muscleIndex() != i && b->muscleIndex() >= 0)
        Debug::LogWarning("JointBreakBroadcaster on '" + PathOf(rb->gameObject()) +
                          "' said muscle " + std::to_string(b->muscleIndex()) +
                          "; the puppet lists it as " + std::to_string(i));
      // The puppet's list wins over an index the part already carried.
      b->Attach(*this, i);
    }
  }
  // A second pass, since counting depth needs the parents of all muscles to be known. boneParent
  // looks only at the bone's direct parent; if an untargeted bone lies between, no link through it
  // is made.
  for (int i = 0; i < n; ++i) {
    for (int p = state_[i].parent; p >= 0; p = state_[p].parent) state_[i].depth++;
    if (Transform* bone = muscles_[i].target.get())
      for (int j = 0; j < n; ++j)
        if (muscles_[j].target.get() == bone->parent()) state_[i].boneParent = j;
  }
  depthOrder_.resize(n);
  // Stable sorting keeps list order among muscles of equal depth, with parent bodies ahead of
  // their children.
  for (int i = 0; i < n; ++i) depthOrder_[i] = i;
  std::stable_sort(depthOrder_.begin(), depthOrder_.end(),
                   [this](int a, int b) { return state_[a].depth < state_[b].depth; });
  // The inertia each muscle turns: its own part and everything below it, about its joint.
  for (int i = 0; i < n; ++i) {
    ConfigurableJoint* j = muscles_[i].joint.get();
    if (!j || !muscles_[i].rigidbody) continue;
    Vector3 anchor = j->anchorWorld();
    float inertia = 0;
    for (int k : Subtree(i))
      if (Rigidbody* rb = muscles_[k].rigidbody.get()) {
        float r = Vector3::Distance(rb->worldCenterOfMass(), anchor);
        Vector3 own = rb->inertiaTensor();
        // Mass times squared distance to the joint, plus the mean of the body's own three moments:
        // 2 kg at 0.5 m with moments of 0.03 each adds 0.5 + 0.03 = 0.53.
        inertia += rb->mass() * r * r + (own.x + own.y + own.z) / 3;
      }
    // Stored as for scale 1, because BeforeStep multiplies by the fifth power of the current
    // scale. The floor keeps the muscle's spring from vanishing on a tiny part.
    state_[i].inertia = std::max(inertia, 1e-4f) / std::pow(scale_, 5.0f);
  }
  ready_ = true;
  // Fills in the target poses before the first step can use them; a dt of 0 gives them zero
  // velocity.
  ReadTargets(0);
}

void RagdollPuppet::SetAppliedScale(float s) { scale_ = s; }

// Puts the bones back to the local pose they had at Setup. Without this, a bone that nothing else
// moves during the frame would reach LateUpdate still holding what MapSkeleton wrote, and the
// body's own pose would become its target.
void RagdollPuppet::OnFrameBegin() {
  if (!ready_ || !fixTargetPose_ || !isActiveAndEnabled()) return;
  for (size_t i = 0; i < muscles_.size(); ++i)
    if (Transform* bone = muscles_[i].target.get()) {
      bone->setLocalPosition(state_[i].boneLocalPosition);
      bone->setLocalRotation(state_[i].boneLocalRotation);
    }
}

// Builds the bone's world pose from its parent's state and its own local pose, then the body's
// target from that. The parent's state must already be read in this pass. Returns false when all
// inputs match the last read bit for bit, in which case the stored results still hold.
bool RagdollPuppet::ReadChildBone(State& s, const State& up, const Transform& bone) {
  auto& m = s.readMemo;
  Vector3 position = bone.localPosition(), scale = bone.localScale();
  Quaternion rotation = bone.localRotation();
  if (m.valid && SameBits(m.upPosition, up.bonePosition) &&
      SameBits(m.upRotation, up.boneRotation) && SameBits(m.upScale, up.boneScale) &&
      SameBits(m.localPosition, position) && SameBits(m.localRotation, rotation) &&
      SameBits(m.localScale, scale))
    return false;
  // Filled by position, so the order has to match the memo's fields: four vectors in a row would
  // be swapped without a compile error.
  m = {true, up.bonePosition, up.boneScale, position, scale, up.boneRotation, rotation};
  s.bonePosition = up.bonePosition + up.boneRotation * Vector3::Scale(up.boneScale, position);
  s.boneRotation = up.boneRotation * rotation;
  s.boneScale = Vector3::Scale(up.boneScale, scale);
  s.targetPosition =
      s.bonePosition + s.boneRotation * Vector3::Scale(s.boneScale, s.offsetPosition);
  s.targetRotation = s.boneRotation * s.offsetRotation;
  return true;
}

// Reads bones parents first, each from its parent's pose, so the chain is walked once.
void RagdollPuppet::ReadTargets(float dt) {
  const Transform& root = transform();
  Quaternion rootRot = root.rotation();
  for (int i : depthOrder_) {
    State& s = state_[i];
    // The last read's target, from which the velocity is taken: a move of 0.1 m in 0.02 s gives 5
    // m/s, while 1 m would give 50 and is cut to 20.
    Vector3 before = s.targetPosition;
    bool changed = true;
    if (Transform* bone = muscles_[i].target.get()) {
      if (s.boneParent >= 0) {
        changed = ReadChildBone(s, state_[s.boneParent], *bone);
      } else {
        // With no parent among the targets, the pose comes from the transform itself in world
        // space.
        s.bonePosition = bone->position();
        s.boneRotation = bone->rotation();
        s.boneScale = bone->lossyScale();
        s.targetPosition =
            s.bonePosition + s.boneRotation * Vector3::Scale(s.boneScale, s.offsetPosition);
        s.targetRotation = s.boneRotation * s.offsetRotation;
      }
    } else {
      s.targetPosition = root.TransformPoint(s.restLocalPosition);
      s.targetRotation = rootRot * s.restLocalRotation;
    }
    // A target that stayed put moved by exactly nothing.
    if (!changed && before.finite())
      s.targetVelocity = Vector3::zero();
    else
      s.targetVelocity =
          dt > 0 ? Vector3::ClampMagnitude((s.targetPosition - before) / dt, kMaxTargetSpeed)
                 : Vector3::zero();
  }
}

void RagdollPuppet::MapSkeleton() {
  if (mappingWeight_ <= 0) return;
  // Parents first, because a child's local pose is worked out against its parent's mapped pose.
  // Disconnected muscles are mapped too, so the skin follows severed parts.
  for (int i : depthOrder_) {
    Transform* bone = muscles_[i].target.get();
    Rigidbody* rb = muscles_[i].rigidbody.get();
    if (!bone || !rb) continue;
    State& s = state_[i];
    // Where the bone would be if it sat on the body as it did at rest.
    Quaternion boneRot = rb->rotation() * Quaternion::Inverse(s.offsetRotation);
    // Reverses the offset used for the target: with an offset of 0.2 up, a bone scale of 2 and no
    // rotation, a body at height 1.4 puts the bone at 1.0.
    Vector3 bonePos = rb->position() - boneRot * Vector3::Scale(s.offsetPosition, s.boneScale);
    // From the pose the target had, not the one its mapped parents dragged it to.
    bool full = mappingWeight_ >= 1;
    // At weight 0.25, a bone read at height 1 whose body asks for 2 ends up at 1.25. Full weight
    // skips the blend and takes the body's pose as it is.
    s.mappedPosition = full ? bonePos : Vector3::Lerp(s.bonePosition, bonePos, mappingWeight_);
    s.mappedRotation = full ? boneRot : Quaternion::Slerp(s.boneRotation, boneRot, mappingWeight_);
    if (s.boneParent >= 0) {
      const State& up = state_[s.boneParent];
      Quaternion inv = Quaternion::Inverse(up.mappedRotation);
      Vector3 local = inv * (s.mappedPosition - up.mappedPosition);
      // Local positions are in the parent's scaled units, so the world offset is divided by its
      // scale on each axis.
      bone->setLocalPosition(
          {local.x / up.boneScale.x, local.y / up.boneScale.y, local.z / up.boneScale.z});
      bone->setLocalRotation(inv * s.mappedRotation);
    } else {
      bone->SetPositionAndRotation(s.mappedPosition, s.mappedRotation);
    }
  }
}

void RagdollPuppet::LateUpdate() {
  if (!ready_) return;
  // Reading has to come before mapping, which overwrites the same bones; the other way round the
  // bodies would be chasing themselves.
  ReadTargets(Time::deltaTime());
  MapSkeleton();
}

void RagdollPuppet::BeforeStep(float dt) {
  if (!ready_ || !isActiveAndEnabled()) return;
  // Inertia is mass times length squared, and mass grows with the cube of the scale, hence the
  // fifth power: scale 2 makes the muscles 32 times stronger.
  float inertiaScale = std::pow(scale_, 5.0f);
  for (size_t i = 0; i < muscles_.size(); ++i) {
    // Disconnected muscles get neither pins nor drives, so nothing here pulls them to the pose.
    if (!state_[i].connected) continue;
    Pin(static_cast<int>(i), dt);
    Drive(static_cast<int>(i), inertiaScale);
  }
}

// Cuts the muscle's joint to its parent and lets its whole subtree go limp; Explode also throws
// the parts outward. The joints below the cut stay enabled.
void RagdollPuppet::DisconnectMuscleRecursive(int index, MuscleDisconnectMode mode) {
  if (index < 0 || index >= static_cast<int>(muscles_.size()) || !ready_) {
    Debug::LogError("RagdollPuppet on '" + PathOf(gameObject()) + "': no muscle " +
                    std::to_string(index) + " to disconnect (it has " +
                    std::to_string(muscles_.size()) + ")");
    return;
  }
  Vector3 origin;
  if (ConfigurableJoint* j = muscles_[index].joint.get()) {
    origin = j->anchorWorld();
    j->setEnabled(false);  // off its parent; the part and its children stay joined
  } else {
    // The root part has no joint to burst from, so the mass-weighted centre of all the bodies is
    // the origin.
    float mass = 0;
    for (auto& m : muscles_)
      if (Rigidbody* rb = m.rigidbody.get())
        origin += rb->worldCenterOfMass() * rb->mass(), mass += rb->mass();
    if (mass > 0) origin = origin / mass;
  }
  for (int k : Subtree(index)) {
    state_[k].connected = false;
    // Clearing connected only stops new drives from being set; the joint would go on using the
    // last one unless it is zeroed.
    if (ConfigurableJoint* j = muscles_[k].joint.get()) j->setSlerpDrive({0, 0});
    Rigidbody* rb = muscles_[k].rigidbody.get();
    if (mode != MuscleDisconnectMode::Explode || !rb) continue;
    Vector3 dir = (rb->worldCenterOfMass() - origin).normalized();
    // A level direction (1, 0, 0) becomes about (0.89, 0, 0) plus 0.45 upward, roughly 27 degrees
    // above the horizon.
    dir = (dir + Vector3::up() * 0.5f).normalized();  // a burst throws upward too
    // As a velocity change the push ignores mass, so light and heavy parts gain the same speed.
    rb->AddForce(dir * explodeSpeed_, ForceMode::VelocityChange);
  }
}

void RagdollPuppet::OnMuscleJointBroken(int index) {
  // Checked here as well so that a break before Setup, or from a part without a valid index, is
  // dropped quietly and not logged as an error.
  if (index >= 0 && index < static_cast<int>(muscles_.size()) && ready_)
    DisconnectMuscleRecursive(index, MuscleDisconnectMode::Sever);
}

// Setters that can refuse a value are registered through CheckedProperty, the clamping ones
// through t.property.
RF_COMPONENT(RagdollPuppet, Behaviour) {
  CheckedProperty(t, "muscles", &RagdollPuppet::muscleList, &RagdollPuppet::setMuscleList);
  t.property("pinWeight", &RagdollPuppet::pinWeight, &RagdollPuppet::setPinWeight);
  t.property("pinPower", &RagdollPuppet::pinPower, &RagdollPuppet::setPinPower);
  CheckedProperty(t, "pinDistanceFalloff", &RagdollPuppet::pinDistanceFalloff,
                  &RagdollPuppet::setPinDistanceFalloff);
  CheckedProperty(t, "pinSpring", &RagdollPuppet::pinSpring, &RagdollPuppet::setPinSpring);
  CheckedProperty(t, "pinDamper", &RagdollPuppet::pinDamper, &RagdollPuppet::setPinDamper);
  t.property("muscleWeight", &RagdollPuppet::muscleWeight, &RagdollPuppet::setMuscleWeight);
  CheckedProperty(t, "muscleSpring", &RagdollPuppet::muscleSpring, &RagdollPuppet::setMuscleSpring);
  CheckedProperty(t, "muscleDamper", &RagdollPuppet::muscleDamper, &RagdollPuppet::setMuscleDamper);
  t.property("mappingWeight", &RagdollPuppet::mappingWeight, &RagdollPuppet::setMappingWeight);
  t.property("fixTargetPose", &RagdollPuppet::fixTargetPose, &RagdollPuppet::setFixTargetPose);
  CheckedProperty(t, "explodeSpeed", &RagdollPuppet::explodeSpeed, &RagdollPuppet::setExplodeSpeed);
  t.op("SeverMuscle", &RagdollPuppet::SeverMuscle);
  t.op("ExplodeMuscle", &RagdollPuppet::ExplodeMuscle);
}

}  // namespace rf
