// What the two level-specific drag controllers share: the drag runs in the
// frame step instead of the physics step, a press that lands nearer to the soft
// body than to any ragdoll part leaves the ragdoll alone, and nothing is
// dragged before the first accepted press. Each variant adds its own press,
// drag and force rules.
#pragma once

#include "engine/core/engine.h"

namespace rf {
class Camera;
class LineRenderer;
class ParticlePicker;
class RagdollPuppet;
}  // namespace rf
class selectNearestJoint;
class selectNearestObi;

class forcePointVariant : public rf::Behaviour {
 public:
  float springForce = 1000000;       // newtons per metre; never replaced by the standard value
  float dampingFactor = 20;          // on the held body's velocity
  float cameraDistanceFromx = 10;    // metres along the view ray for screen points
  float distanceAllowedForLine = 5;  // metres: a pick farther from the press pulls nothing
  bool istheretwoBody = false;
  rf::Ref<rf::RagdollPuppet> ragdollPuppet;
  rf::Ref<rf::RagdollPuppet> ragdollPuppet1;
  rf::Ref<rf::Camera> mainCamera;
  rf::Ref<rf::LineRenderer> lineRenderer;
  rf::Ref<::selectNearestJoint> selectNearestJoint;
  rf::Ref<::selectNearestObi> selectNearestObi;
  rf::Ref<rf::ParticlePicker> obiParticlePicker;
  bool isObiSoftBodyPicked = false;  // the soft body has the finger: no ragdoll drag
  bool ifbuttonIsJustDown = false;   // set by the first accepted press or release, for good

  rf::Vector3 currentMousePosition;
  rf::Vector3 currentMousePositionWithRespToWorld;
  rf::Vector2 startTouchPosition;
  rf::Vector3 startPos;
  float forceMagnitude = 0;

  void Start() override;
  void PickUpObi() { isObiSoftBodyPicked = true; }
  void dropObi() { isObiSoftBodyPicked = false; }
  virtual void applyforceToDoll(rf::Vector3 nearestcolliderPos) = 0;
  void CheckContent(std::vector<rf::ContentProblem>& out) const override;

 protected:
  // The input step; each variant calls it from its own frame callback.
  void FrameStep();
  virtual void OnPress() {}
  // The press point's depth along the view ray.
  virtual float PressDepth() const { return cameraDistanceFromx; }
  virtual void AfterNearest() {}
  // While held and allowed to drag; `inReach`: the pick is near enough to pull.
  virtual void WhileDragging(rf::Vector3 partPos, bool inReach) = 0;
  virtual void OnRelease() {}

  rf::Vector3 ScreenToWorld(rf::Vector3 screen) const;
  void ShowLine(rf::Vector3 from, rf::Vector3 to);
  void ShowFingerIcon(bool on) const;

 private:
  void Press(rf::Vector3 raw);
  void Release();
};
