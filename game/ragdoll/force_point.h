// The player's finger as a spring: a press picks the nearest body part, and
// every physics step while held pulls it toward the point under the finger,
// with a line drawn between them and the ragdoll's pinning almost off.
#pragma once

#include "engine/core/engine.h"

namespace rf {
class Camera;
class LineRenderer;
class RagdollPuppet;
}  // namespace rf
class selectNearestJoint;
class selectNearestObi;

class forcePoint : public rf::Behaviour {
 public:
  static inline rf::Ref<forcePoint> instance;

  bool setStandardValue = true;
  float springForce = 1000000;       // newtons per metre between finger and part
  float dampingFactor = 1;           // on the held body's velocity
  float cameraDistanceFromx = 10;    // metres along the view ray for screen points
  float distanceAllowedForLine = 5;  // metres: a pick farther from the press pulls nothing
  float pinWeightMouseUp = 0.55f;
  bool istheretwoBody = false;
  rf::Ref<rf::RagdollPuppet> ragdollPuppet;
  rf::Ref<rf::RagdollPuppet> ragdollPuppet1;
  rf::Ref<rf::Camera> mainCamera;
  rf::Ref<rf::LineRenderer> lineRenderer;
  rf::Ref<::selectNearestJoint> selectNearestJoint;
  rf::Ref<::selectNearestObi> selectNearestObi;  // a soft-body level's, usually none
  bool isObiSoftBodyPicked = false;              // the scene's soft-body picker has the finger

  rf::Vector3 currentMousePosition;
  rf::Vector3 currentMousePositionWithRespToWorld;
  rf::Vector2 startTouchPosition;
  rf::Vector3 startPos;
  bool isPicked = false;
  float forceMagnitude = 0;

  void Awake() override;
  void Start() override;
  void Update() override;
  void FixedUpdate() override;
  void CheckContent(std::vector<rf::ContentProblem>& out) const override;
  void applyforceToDoll(rf::Vector3 nearestcolliderPos);
  // Connected in a scene to the soft-body picker's pick and drop events.
  void PickUpObi() { isObiSoftBodyPicked = true; }
  void dropObi() { isObiSoftBodyPicked = false; }

 private:
  rf::Vector3 ScreenToWorld(rf::Vector3 screen) const;
  void Release();
  void ApplyHeldPinning();
  void ShowFingerIcon(bool on);
};
