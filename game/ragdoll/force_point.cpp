/*
 * Lets the player drag a ragdoll part with the pointer, as if on a damped spring. Update turns the
 * pointer into a world point and, on a press, asks selectNearestJoint to choose a part. While the
 * button is held, FixedUpdate pulls that part towards the point and loosens the ragdoll's pinning;
 * on button up, Release ends the pull and restores the pin weight. The two updates meet in
 * isPicked, the stored world point and the pick kept in selectNearestJoint.
 */
#include "game/ragdoll/force_point.h"

#include <limits>

#include "engine/core/game_api.h"
#include "engine/input/input_system.h"
#include "engine/kits/puppet/joint_break_broadcaster.h"
#include "engine/kits/puppet/ragdoll_puppet.h"
#include "game/ragdoll/pin_weight.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/reflect/register.h"
#include "engine/render/camera.h"
#include "engine/render/line_renderer.h"
#include "engine/render/screen.h"
#include "engine/ui/graphics.h"
#include "engine/ui/rect_transform.h"
#include "game/flow/game_manager.h"
#include "game/flow/utils.h"
#include "game/hud/shop_manager.h"
#include "game/ragdoll/ragdoll_ref.h"
#include "game/ragdoll/select_nearest_joint.h"
#include "game/ragdoll/select_nearest_obi.h"

using namespace rf;

namespace {
constexpr float kPointerLimit = 50000;  // pixels; farther pointers are clamped for the world point
// Pin weights while dragging: the held ragdoll falls to 0.01 so that it follows the pull, and in
// two-body mode the other one gets 0.55.
constexpr float kLimp = 0.01f;
constexpr float kHeldOther = 0.55f;

// Without a GameManager the game counts as not won.
bool GameWon() {
  GameManager* gm = GameManager::Instance();
  return gm && gm->isWin;
}
}  // namespace

void forcePoint::Awake() {
  // The first to wake keeps the slot; later ones leave it alone.
  if (!instance) instance = this;
}

void forcePoint::Start() {
  // Replaces the authored springForce with the shared one.
  if (setStandardValue) springForce = utils::springForce;
  lineRenderer = gameObject().GetComponentInChildren<LineRenderer>(true);
  if (lineRenderer) {
    lineRenderer->setPositionCount(2);
    lineRenderer->setEnabled(false);
  }
  ShowFingerIcon(false);
  // The leading :: names the class, since the member of the same name would hide it here.
  selectNearestJoint = gameObject().GetComponent<::selectNearestJoint>();
  selectNearestObi = gameObject().GetComponent<::selectNearestObi>();
}

namespace {
// The line tapers from the held part to the pointer and grows thinner and fainter as
// the pull gets longer, so a long drag does not bar the view.
void EaseDragLine(LineRenderer& line, float length) {
  float u = Mathf::Clamp01(length / 6);  // metres of pull, eased
  // Smoothstep: a 1.5 m pull gives u 0.25 and t about 0.16, a 3 m pull gives 0.5 for both, and
  // from 6 m on the line changes no further.
  float t = u * u * (3 - 2 * u);
  line.startWidth = Mathf::Lerp(0.06f, 0.035f, t);
  line.endWidth = Mathf::Lerp(0.03f, 0.012f, t);
  line.startColor.a = Mathf::Lerp(0.95f, 0.7f, t);
  line.endColor.a = Mathf::Lerp(0.6f, 0.25f, t);
}
}  // namespace

// The z of the input is the distance from the camera. With no camera set, the result is a default
// vector.
Vector3 forcePoint::ScreenToWorld(Vector3 screen) const {
  return mainCamera ? mainCamera->ScreenToWorldPoint(screen) : Vector3();
}

void forcePoint::ShowFingerIcon(bool on) {
  GameManager* gm = GameManager::Instance();
  if (gm && gm->fingerIcon) gm->fingerIcon->gameObject().SetActive(on);
}

// Presses and releases are caught here because they last one frame, while a frame may hold no
// fixed step or several.
void forcePoint::Update() {
  Vector3 raw = Input::mousePosition();
  currentMousePosition = {Mathf::Clamp(raw.x, -kPointerLimit, kPointerLimit),
                          Mathf::Clamp(raw.y, -kPointerLimit, kPointerLimit),
                          Mathf::Clamp(raw.z, -kPointerLimit, kPointerLimit)};
  currentMousePositionWithRespToWorld =
      ScreenToWorld({currentMousePosition.x, currentMousePosition.y, cameraDistanceFromx});

  if (Input::GetMouseButtonDown(0) && !ShopManager::IsPointerOverUIObject()) {
    startTouchPosition = {raw.x, raw.y};
    startPos = ScreenToWorld({raw.x, raw.y, cameraDistanceFromx});
    GameManager* gm = GameManager::Instance();
    bool settingsOpen = gm && gm->settingsWindow && gm->settingsWindow->activeInHierarchy();
    // The bottom tenth of the screen never picks.
    if (startTouchPosition.y > 0.1f * static_cast<float>(Screen::height()) && !settingsOpen &&
        selectNearestJoint)
      selectNearestJoint->nearest(startPos);
  }
  // Says only that the button is down, not that a part was found; FixedUpdate tests the pick
  // separately.
  isPicked = Input::GetMouseButton(0);
  if (Input::GetMouseButtonUp(0)) Release();

  GameManager* gm = GameManager::Instance();
  if (gm && gm->fingerIcon && gm->fingerIcon->gameObject().activeInHierarchy())
    if (auto* rect = gm->fingerIcon->gameObject().GetComponent<RectTransform>())
      rect->setPosition({raw.x, raw.y});
}

void forcePoint::Release() {
  if (selectNearestObi) selectNearestObi->nearestParticleIndex = -1;
  // The old collider stays set, so the distance is what ends the pick: at the maximum it fails the
  // distanceAllowedForLine test until a new pick lowers it.
  if (selectNearestJoint) selectNearestJoint->closestDistance = std::numeric_limits<float>::max();
  if (lineRenderer) lineRenderer->setEnabled(false);
  ShowFingerIcon(false);
  if (istheretwoBody && !GameWon()) SetPin(ragdollPuppet1, pinWeightMouseUp);
  forceMagnitude = 0;
  // After a win the pin weights stay as they are, so letting go does not stiffen the ragdoll
  // again.
  if (!GameWon()) SetPin(ragdollPuppet, pinWeightMouseUp);
}

void forcePoint::FixedUpdate() {
  // Moving over the HUD suspends the pull without releasing it; the pin weights keep their last
  // values.
  if (!isPicked || ShopManager::IsPointerOverUIObject()) return;
  if (selectNearestJoint && selectNearestJoint->closestCollider) {
    Vector3 p = selectNearestJoint->closestCollider->transform().position();
    if (selectNearestJoint->closestDistance < distanceAllowedForLine) applyforceToDoll(p);
  }
  // Outside the distance test, so a chosen ragdoll goes limp even when its part is too far away to
  // be pulled.
  ApplyHeldPinning();
}

// A choice of 1 stands for ragdollPuppet and 2 for ragdollPuppet1; 0 changes nothing. With a
// single ragdoll, any nonzero choice loosens it.
void forcePoint::ApplyHeldPinning() {
  float chosen = selectNearestJoint ? selectNearestJoint->choosenRagdoll : 0;
  if (istheretwoBody) {
    if (chosen == 1) {
      SetPin(ragdollPuppet, kLimp);
      SetPin(ragdollPuppet1, kHeldOther);
    } else if (chosen == 2) {
      SetPin(ragdollPuppet1, kLimp);
      SetPin(ragdollPuppet, kHeldOther);
    }
  } else if (chosen != 0) {
    SetPin(ragdollPuppet, kLimp);
  }
}

void forcePoint::applyforceToDoll(Vector3 P) {
  Vector3 F = currentMousePositionWithRespToWorld;
  float L = Vector3::Distance(P, F);
  // Below this length the direction becomes zero, which avoids dividing by almost nothing.
  Vector3 n = L > 0.00001f ? (F - P) / L : Vector3();
  float m = L * springForce;
  // Set before the early returns, so it reports the spring's strength even when no force is
  // applied. A distance of 2 with springForce 10 gives 20.
  forceMagnitude = m;
  if (!selectNearestJoint) return;
  Collider* picked = selectNearestJoint->closestCollider.get();
  Rigidbody* body = selectNearestJoint->closestRigidbody.get();
  if (!picked || !body) return;
  // Taken from the picked body's velocity, even where a hand's pull is applied to another body
  // below.
  Vector3 D = body->velocity() * dampingFactor;
  // The line and the finger icon appear with the first pull, not with the press itself.
  if (lineRenderer && !lineRenderer->enabled()) {
    lineRenderer->setEnabled(true);
    ShowFingerIcon(true);
  }
  if (lineRenderer) {
    lineRenderer->SetPosition(0, P);
    lineRenderer->SetPosition(1, F);
    EaseDragLine(*lineRenderer, L);
  }
  if (!gameObject().GetComponentInParent<RagdollRef>()) return;  // line only

  // Scales the force by the step: at 0.02 s the factor 1000 * dt is 20.
  float dt = Time::deltaTime();
  const GameObject& part = picked->gameObject();
  // A pull on a hand is passed up the hierarchy, to the grandparent's body if that has a collider
  // and otherwise to the parent's, so the arm is moved rather than the hand alone.
  if (part.name == "hand.l" || part.name == "hand.r") {
    Transform* parent = part.transform().parent();
    Collider* c1 = parent ? parent->gameObject().GetComponent<Collider>() : nullptr;
    if (!c1) {
      // The damping term never outgrows the spring term for a free hand.
      float c = D.magnitude();
      Vector3 u = c > 0.00001f ? D / c : Vector3();
      // With a spring of 20 and a damping of 50 the cap is 20, so a hand already moving along the
      // pull gets zero force instead of being thrown back.
      float capped = std::min(c, m);
      if (Rigidbody* rb = picked->attachedRigidbody())
        rb->AddForce((n * m - u * capped) * 1.1f * 1000.0f * dt, ForceMode::Force);
      return;
    }
    Transform* grand = c1->transform().parent();
    Collider* c2 = grand ? grand->gameObject().GetComponent<Collider>() : nullptr;
    Rigidbody* rb = c2 ? c2->attachedRigidbody() : c1->attachedRigidbody();
    if (rb) rb->AddForce((n * m - D) * 1.1f * 1000.0f * dt, ForceMode::Force);
    return;
  }
  // Other parts take the force on their own body, without the extra 1.1 that hands get.
  body->AddForce((n * m - D) * 1000.0f * dt, ForceMode::Force);
}

// The camera is the reach check's to name: it knows where the ragdoll stands.
void forcePoint::CheckContent(std::vector<ContentProblem>& out) const {
  if (!ragdollPuppet) out.push_back({"ragdollPuppet", "not set, so the pinning never changes"});
  if (istheretwoBody && !ragdollPuppet1)
    out.push_back({"ragdollPuppet1", "not set in two-ragdoll mode (istheretwoBody)"});
  // Looks up the component, because the field of the same name is filled only in Start.
  if (!gameObject().GetComponent<::selectNearestJoint>())
    out.push_back(
        {"selectNearestJoint", "no selectNearestJoint on this object, so nothing is picked"});
}

RF_COMPONENT(forcePoint, Behaviour) {
  t.staticField("instance", &forcePoint::instance);
  t.field("setStandardValue", &forcePoint::setStandardValue);
  t.field("springForce", &forcePoint::springForce);
  t.field("dampingFactor", &forcePoint::dampingFactor);
  t.field("cameraDistanceFromx", &forcePoint::cameraDistanceFromx);
  t.field("distanceAllowedForLine", &forcePoint::distanceAllowedForLine);
  t.field("pinWeightMouseUp", &forcePoint::pinWeightMouseUp);
  t.field("istheretwoBody", &forcePoint::istheretwoBody);
  t.field("ragdollPuppet", &forcePoint::ragdollPuppet);
  t.field("ragdollPuppet1", &forcePoint::ragdollPuppet1);
  t.field("mainCamera", &forcePoint::mainCamera);
  t.field("lineRenderer", &forcePoint::lineRenderer);
  t.field("selectNearestJoint", &forcePoint::selectNearestJoint);
  t.field("selectNearestObi", &forcePoint::selectNearestObi);
  t.field("isObiSoftBodyPicked", &forcePoint::isObiSoftBodyPicked);
  t.field("currentMousePosition", &forcePoint::currentMousePosition);
  t.field("currentMousePositionWithRespToWorld", &forcePoint::currentMousePositionWithRespToWorld);
  t.field("startTouchPosition", &forcePoint::startTouchPosition);
  t.field("startPos", &forcePoint::startPos);
  t.field("isPicked", &forcePoint::isPicked);
  t.field("forceMagnitude", &forcePoint::forceMagnitude);
  t.op("applyforceToDoll", &forcePoint::applyforceToDoll);
  t.op("PickUpObi", &forcePoint::PickUpObi);
  t.op("dropObi", &forcePoint::dropObi);
}
