/*
 * Runs one finger drag per frame for the variants that derive from it. FrameStep refreshes the
 * pointer's world position, then handles press, hold and release in that order, calling the
 * variant's hooks at each stage. A press stores its pick in selectNearestJoint, and later frames
 * read the collider and distance from there until the release resets the distance. Two flags gate
 * the hold: isObiSoftBodyPicked blocks it while the soft body has the finger, and
 * ifbuttonIsJustDown blocks it until a first press or release has been handled.
 */
#include "game/ragdoll/force_point_variant.h"

#include <limits>

#include "engine/core/game_api.h"
#include "engine/input/input_system.h"
#include "engine/kits/puppet/ragdoll_puppet.h"
#include "game/ragdoll/pin_weight.h"
#include "engine/kits/softbody/particle_picker.h"
#include "engine/physics/collider.h"
#include "engine/reflect/register.h"
#include "engine/render/camera.h"
#include "engine/render/line_renderer.h"
#include "engine/render/screen.h"
#include "engine/ui/graphics.h"
#include "engine/ui/rect_transform.h"
#include "game/flow/game_manager.h"
#include "game/ragdoll/select_nearest_joint.h"
#include "game/ragdoll/select_nearest_obi.h"

using namespace rf;

namespace {
constexpr float kPinWeightUp = 0.55f;

}  // namespace

// Looks up the line and both pickers itself, replacing values set in the scene for those three
// fields. The camera, the puppets and the particle picker keep what the scene gave them.
void forcePointVariant::Start() {
  lineRenderer = gameObject().GetComponentInChildren<LineRenderer>(true);
  if (lineRenderer) {
    // Two points, because ShowLine writes index 0 for the part and index 1 for the finger.
    lineRenderer->setPositionCount(2);
    lineRenderer->setEnabled(false);
  }
  ShowFingerIcon(false);
  selectNearestJoint = gameObject().GetComponent<::selectNearestJoint>();
  selectNearestObi = gameObject().GetComponent<::selectNearestObi>();
}

Vector3 forcePointVariant::ScreenToWorld(Vector3 screen) const {
  // Without a camera every screen point maps to the same default vector, so the finger's position
  // has no effect.
  return mainCamera ? mainCamera->ScreenToWorldPoint(screen) : Vector3();
}

void forcePointVariant::ShowFingerIcon(bool on) const {
  GameManager* gm = GameManager::Instance();
  if (gm && gm->fingerIcon) gm->fingerIcon->gameObject().SetActive(on);
}

void forcePointVariant::ShowLine(Vector3 from, Vector3 to) {
  // The finger icon is switched on only when the line goes from hidden to shown, not on every
  // frame of the drag. With no line renderer the icon is not shown from here.
  if (lineRenderer && !lineRenderer->enabled()) {
    lineRenderer->setEnabled(true);
    ShowFingerIcon(true);
  }
  if (lineRenderer) {
    lineRenderer->SetPosition(0, from);
    lineRenderer->SetPosition(1, to);
  }
}

// The pointer is used as it is, unclamped; the drag runs here, once a frame.
void forcePointVariant::FrameStep() {
  Vector3 raw = Input::mousePosition();
  currentMousePosition = raw;
  currentMousePositionWithRespToWorld = ScreenToWorld({raw.x, raw.y, cameraDistanceFromx});
  // Handled before the hold test below, so a part picked by this press can be pulled in the same
  // frame.
  if (Input::GetMouseButtonDown(0)) Press(raw);

  if (Input::GetMouseButton(0) && !isObiSoftBodyPicked && ifbuttonIsJustDown &&
      selectNearestJoint && selectNearestJoint->closestCollider) {
    Vector3 p = selectNearestJoint->closestCollider->transform().position();
    // WhileDragging is called even when the pick is too far away, with inReach false, so each
    // override must test that flag before pulling.
    WhileDragging(p, selectNearestJoint->closestDistance < distanceAllowedForLine);
  }
  // Comes after the drag, so the line and pins set by the last pull are undone in the frame the
  // button goes up.
  if (Input::GetMouseButtonUp(0)) Release();

  GameManager* gm = GameManager::Instance();
  if (gm && gm->fingerIcon && gm->fingerIcon->gameObject().activeInHierarchy())
    if (auto* rect = gm->fingerIcon->gameObject().GetComponent<RectTransform>())
      rect->setPosition({raw.x, raw.y});
}

// No pointer-over-HUD test here; the bottom tenth and an open settings window still block.
void forcePointVariant::Press(Vector3 raw) {
  // Called before the blocking tests, so a variant's press hook also runs for a press that is then
  // refused.
  OnPress();
  startTouchPosition = {raw.x, raw.y};
  // The pick may use a different depth from the drag: PressDepth is overridable, while the
  // finger's point in FrameStep uses cameraDistanceFromx.
  startPos = ScreenToWorld({raw.x, raw.y, PressDepth()});
  GameManager* gm = GameManager::Instance();
  bool settingsOpen = gm && gm->settingsWindow && gm->settingsWindow->activeInHierarchy();
  // On a screen 1000 pixels high a press at y = 100 is refused and one at y = 101 goes on.
  if (!(startTouchPosition.y > 0.1f * static_cast<float>(Screen::height())) || settingsOpen ||
      !selectNearestJoint)
    return;
  selectNearestJoint->nearest(startPos);
  // The hook runs before the soft-body comparison, with the new closestDistance already set. With
  // a part at 0.8 and a particle at 0.3 the soft body takes the finger; at equal distances the
  // ragdoll keeps it.
  AfterNearest();
  // Nearer to the soft body than to any part: the soft body's own picker has it.
  if (obiParticlePicker &&
      selectNearestJoint->closestDistance > obiParticlePicker->lastPickDistance)
    isObiSoftBodyPicked = true;
  // Set even when the soft body won the press; in that case isObiSoftBodyPicked alone holds back
  // the ragdoll drag until dropObi or Release clears it.
  ifbuttonIsJustDown = true;
}

// The pins come back whatever the level's win state.
void forcePointVariant::Release() {
  if (selectNearestObi) selectNearestObi->nearestParticleIndex = -1;
  // The old collider stays stored, but the largest float fails the reach test, so a later press
  // that is refused cannot pull the previous part.
  if (selectNearestJoint) selectNearestJoint->closestDistance = std::numeric_limits<float>::max();
  if (lineRenderer) lineRenderer->setEnabled(false);
  ShowFingerIcon(false);
  SetPin(ragdollPuppet, kPinWeightUp);
  if (istheretwoBody) SetPin(ragdollPuppet1, kPinWeightUp);
  forceMagnitude = 0;
  isObiSoftBodyPicked = false;
  ifbuttonIsJustDown = true;
  // Last, so the variant's hook sees the line hidden, the pins restored and the flags reset.
  OnRelease();
}

// Looks the picker and the line up on the objects instead of reading the fields, since Start is
// what fills those.
void forcePointVariant::CheckContent(std::vector<ContentProblem>& out) const {
  if (!mainCamera) out.push_back({"mainCamera", "not set, so no press can pick"});
  if (!ragdollPuppet) out.push_back({"ragdollPuppet", "not set, so the pinning never changes"});
  if (istheretwoBody && !ragdollPuppet1)
    out.push_back({"ragdollPuppet1", "not set in two-ragdoll mode (istheretwoBody)"});
  if (!gameObject().GetComponent<::selectNearestJoint>())
    out.push_back(
        {"selectNearestJoint", "no selectNearestJoint on this object, so nothing is picked"});
  if (!gameObject().GetComponentInChildren<LineRenderer>(true))
    out.push_back({"lineRenderer", "no LineRenderer below this object, so no drag line is drawn"});
}

RF_COMPONENT(forcePointVariant, Behaviour) {
  t.field("springForce", &forcePointVariant::springForce);
  t.field("dampingFactor", &forcePointVariant::dampingFactor);
  t.field("cameraDistanceFromx", &forcePointVariant::cameraDistanceFromx);
  t.field("distanceAllowedForLine", &forcePointVariant::distanceAllowedForLine);
  t.field("istheretwoBody", &forcePointVariant::istheretwoBody);
  t.field("ragdollPuppet", &forcePointVariant::ragdollPuppet);
  t.field("ragdollPuppet1", &forcePointVariant::ragdollPuppet1);
  t.field("mainCamera", &forcePointVariant::mainCamera);
  t.field("lineRenderer", &forcePointVariant::lineRenderer);
  t.field("selectNearestJoint", &forcePointVariant::selectNearestJoint);
  t.field("selectNearestObi", &forcePointVariant::selectNearestObi);
  t.field("obiParticlePicker", &forcePointVariant::obiParticlePicker);
  t.field("isObiSoftBodyPicked", &forcePointVariant::isObiSoftBodyPicked);
  t.field("ifbuttonIsJustDown", &forcePointVariant::ifbuttonIsJustDown);
  t.field("currentMousePosition", &forcePointVariant::currentMousePosition);
  t.field("currentMousePositionWithRespToWorld",
          &forcePointVariant::currentMousePositionWithRespToWorld);
  t.field("startTouchPosition", &forcePointVariant::startTouchPosition);
  t.field("startPos", &forcePointVariant::startPos);
  t.field("forceMagnitude", &forcePointVariant::forceMagnitude);
  t.op("PickUpObi", &forcePointVariant::PickUpObi);
  t.op("dropObi", &forcePointVariant::dropObi);
  t.op("applyforceToDoll", &forcePointVariant::applyforceToDoll);
}
