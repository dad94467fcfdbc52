/*
 * Moves the camera toward its target in fixed steps, with the goal and the step computed by
 * camera_math. Start may swap the target before following begins, and SetCamPosition ends the
 * following by disabling the cameraFollow component.
 */
#include "game/camera/camera_follow.h"

#include "engine/core/game_api.h"
#include "engine/physics/collider.h"
#include "engine/reflect/register.h"
#include "game/camera/camera_math.h"
#include "game/flow/game_manager.h"

using namespace rf;

void cameraFollow::Start() {
  GameManager* gm = GameManager::Instance();
  if (gm && gm->IsCharAbTest) target = target2;
}

void cameraFollow::FixedUpdate() {
  if (!target) return;
  camera_math::FollowLimits limits{plusX, plusY, clampHeight, clampXPos, clampXneg};
  Vector3 now = transform().position();
  Vector3 goal = camera_math::FollowGoal(now, target->position(), limits);
  // Each step closes a share of the gap: at speed 5 and a 0.02 s step, k is 0.1, so a 2 m gap
  // shrinks by 0.2 m.
  transform().setPosition(camera_math::FollowStep(now, goal, followSpeed, Time::deltaTime()));
}

void SetCamPosition::OnTriggerEnter(Collider& other) {
  const GameObject& hit = other.gameObject();
  // Both tag and name must match, so other parts of the ragdoll pass through without stopping the
  // camera.
  if (!hit.CompareTag("ragdoll") || hit.name != "mixamorig:Hips") return;
  if (!originalCamPos) return;
  if (auto* follow = originalCamPos->GetComponent<cameraFollow>()) follow->setEnabled(false);
}

void cameraFollow::CheckContent(std::vector<ContentProblem>& out) const {
  // A disabled follower may lack a target, since it does not move.
  if (enabled() && !target)
    out.push_back({"target", "not set, so the camera never follows the ragdoll"});
}

RF_COMPONENT(cameraFollow, Behaviour) {
  t.field("target", &cameraFollow::target);
  t.field("target2", &cameraFollow::target2);
  t.field("followSpeed", &cameraFollow::followSpeed);
  t.field("clampHeight", &cameraFollow::clampHeight);
  t.field("clampXPos", &cameraFollow::clampXPos);
  t.field("clampXneg", &cameraFollow::clampXneg);
  t.field("plusY", &cameraFollow::plusY);
  t.field("plusX", &cameraFollow::plusX);
}

RF_COMPONENT(SetCamPosition, Behaviour) {
  t.field("originalCamPos", &SetCamPosition::originalCamPos);
}
