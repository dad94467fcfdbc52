// The puppet controller: holds a ragdoll (bodies joined by configurable joints,
// its muscles) to a target pose, an animated or static skeleton.
//
// Every physics step, for each connected muscle:
//  - the pin pulls the body toward its target position with an acceleration of
//    pinSpring x offset - pinDamper x relative velocity (1/s^2, 1/s), scaled by
//    pinWeight x the muscle's pin weight x (1 + pinDistanceFalloff x distance)^-pinPower:
//    near 0 the ragdoll hangs limp, and a body knocked far from its target lets go;
//  - the muscle (its joint's slerp drive) turns the body toward the target's
//    rotation relative to its parent, with a stiffness of muscleSpring (1/s^2)
//    times the inertia the muscle moves, scaled by muscleWeight.
// After the frame's updates the target pose is read (the animation's, or the
// fixed pose) and the visible skeleton, the target bones, is moved mappingWeight
// of the way toward the bodies. With fixTargetPose the target bones go back to
// their authored pose at the start of every frame; without it they keep the
// mapped pose, so a broken puppet stops pulling toward where it stood.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/result.h"
#include "engine/kits/puppet/muscle.h"
#include "engine/physics/physics_world.h"

namespace rf {

enum class MuscleDisconnectMode { Sever = 0, Explode = 1 };

class RagdollPuppet : public Behaviour, public StepListener {
 public:
  ~RagdollPuppet() override;

  float pinWeight() const { return pinWeight_; }
  void setPinWeight(float w);  // clamped to 0..1
  float pinPower() const { return pinPower_; }
  void setPinPower(float p);  // 0 or more
  float pinDistanceFalloff() const { return pinDistanceFalloff_; }
  Status setPinDistanceFalloff(float perMetre);
  float pinSpring() const { return pinSpring_; }
  Status setPinSpring(float perSecondSquared);
  float pinDamper() const { return pinDamper_; }
  Status setPinDamper(float perSecond);
  float muscleWeight() const { return muscleWeight_; }
  void setMuscleWeight(float w);  // clamped to 0..1
  float muscleSpring() const { return muscleSpring_; }
  Status setMuscleSpring(float perSecondSquared);
  float muscleDamper() const { return muscleDamper_; }
  Status setMuscleDamper(float perSecond);
  float mappingWeight() const { return mappingWeight_; }
  void setMappingWeight(float w);  // clamped to 0..1
  bool fixTargetPose() const { return fixTargetPose_; }
  void setFixTargetPose(bool on) { fixTargetPose_ = on; }
  float explodeSpeed() const { return explodeSpeed_; }
  Status setExplodeSpeed(float metresPerSecond);

  std::vector<Muscle>& muscles() { return muscles_; }
  const std::vector<Muscle>& muscles() const { return muscles_; }
  std::vector<Muscle> muscleList() const { return muscles_; }
  Status setMuscleList(std::vector<Muscle> list);
  int muscleCount() const { return static_cast<int>(muscles_.size()); }
  bool IsConnected(int index) const;
  int ParentOf(int index) const;  // -1 for a root muscle
  // The muscle and every muscle below it in the hierarchy, in muscle order.
  std::vector<int> Subtree(int index) const;
  int MuscleIndexOf(const Rigidbody& rb) const;  // -1 when it is none of this puppet's

  // Muscle `index` comes off its parent and stops being pinned and driven, with
  // every muscle below it; nothing is deactivated. Explode also sends the parts
  // off at explodeSpeed away from where they were attached.
  void DisconnectMuscleRecursive(int index,
                                 MuscleDisconnectMode mode = MuscleDisconnectMode::Sever);
  void SeverMuscle(int index) { DisconnectMuscleRecursive(index, MuscleDisconnectMode::Sever); }
  void ExplodeMuscle(int index) { DisconnectMuscleRecursive(index, MuscleDisconnectMode::Explode); }
  // A muscle's joint broke under load: the same as a sever.
  void OnMuscleJointBroken(int index);

  // Where the target pose wants muscle `index`'s body (world), as last read.
  Vector3 TargetPosition(int index) const;
  Quaternion TargetRotation(int index) const;
  // The uniform scale the puppet kit has applied (PuppetScale keeps it).
  float appliedScale() const { return scale_; }
  void SetAppliedScale(float s);
  bool ready() const { return ready_; }

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;
  void OnFrameBegin() override;
  void BeforeStep(float dt) override;

 private:
  struct State {
    bool connected = true;
    int parent = -1;
    int depth = 0;
    Vector3 restLocalPosition;  // body in the puppet's space when it started
    Quaternion restLocalRotation;
    Quaternion restRotation;  // body's world rotation when it started
    Vector3 offsetPosition;   // body in its target bone's local space
    Quaternion offsetRotation;
    Vector3 boneLocalPosition;  // the bone's authored local pose
    Quaternion boneLocalRotation;
    Vector3 targetPosition, targetVelocity;  // the body's target, as last read
    Quaternion targetRotation;
    Vector3 bonePosition;  // the target bone's world pose, as last read
    Quaternion boneRotation;
    Vector3 boneScale = Vector3::one();
    int boneParent = -1;     // the muscle whose bone is this bone's parent
    Vector3 mappedPosition;  // where the mapping put the bone this frame
    Quaternion mappedRotation;
    float inertia = 0;  // kg m^2 the muscle turns, at scale 1
    // A bone under another reads the same pose frame after frame while the target
    // pose holds still: the inputs its pose and target were last worked out from.
    struct {
      bool valid = false;
      Vector3 upPosition, upScale, localPosition, localScale;
      Quaternion upRotation, localRotation;
    } readMemo;
    // Likewise the muscle's joint target: its inputs and the rotation they gave.
    struct {
      bool valid = false;
      Quaternion parentRest, parentTarget, rest, target, axes, result;
    } driveMemo;
  };

  void Setup();
  void ReadTargets(float dt);
  // A bone under another bone; false when its inputs, and so its pose and
  // target, are what they were last time.
  bool ReadChildBone(State& s, const State& up, const Transform& bone);
  void MapSkeleton();
  void Pin(int i, float dt);
  // inertiaScale: what the scale does to the inertia a muscle turns (scale^5).
  void Drive(int i, float inertiaScale);
  PhysicsWorld* World() const;

  std::vector<Muscle> muscles_;
  std::vector<State> state_;
  std::vector<int> depthOrder_;
  float pinWeight_ = 1;
  float pinPower_ = 4;
  float pinDistanceFalloff_ = 5;
  float pinSpring_ = 400;
  float pinDamper_ = 40;
  float muscleWeight_ = 1;
  float muscleSpring_ = 600;
  float muscleDamper_ = 40;
  float mappingWeight_ = 1;
  bool fixTargetPose_ = true;
  float explodeSpeed_ = 6;
  float scale_ = 1;
  bool ready_ = false;
  bool listening_ = false;
};

}  // namespace rf
