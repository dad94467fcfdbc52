/*
 * Holds four behaviours that share no state with one another. The spawner and the horn run endless
 * coroutines, the wheel waits for a collision, and the barrier polls touch or mouse input each
 * frame and turns a hit into hitRod. Run-time code skips missing references silently, so the
 * CheckContent methods are where such gaps are reported.
 */
#include "game/hazards/vehicles/vehicle_props.h"

#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_api.h"
#include "engine/input/input_system.h"
#include "engine/physics/physics.h"
#include "engine/reflect/register.h"
#include "engine/render/camera.h"

using namespace rf;

namespace {
// A shorter interval would spawn a vehicle every frame and swamp the level.
constexpr float kShortestInterval = 0.1f;  // s
}  // namespace

// Each call starts another coroutine beside those already running; since Start makes one call, a
// further call adds a second stream.
void initiateCar::SpawnObject() { StartCoroutine(Spawn()); }

Routine initiateCar::Spawn() {
  for (;;) {
    // Tested on every round, with the wait outside the test, so an empty template skips the spawn
    // and the loop still pauses.
    if (objectToInstantiate)
      Instantiate(*objectToInstantiate, transform().position(),
                  Quaternion::Euler(rotationAngle, 180, 0));
    // An interval of 0.02 waits 0.1 s, while 3 stays 3.
    co_await WaitForSeconds(std::max(spawnInterval, kShortestInterval));
  }
}

void initiateCar::CheckContent(std::vector<ContentProblem>& out) const {
  if (!objectToInstantiate) out.push_back({"objectToInstantiate", "no vehicle template to spawn"});
  // Written as a negated >= so that NaN, which fails every ordering comparison, is reported as
  // well.
  if (!(spawnInterval >= kShortestInterval))
    out.push_back({"spawnInterval", "should be at least 0.1 s"});
}

void wheelDestroy::OnCollisionEnter(const Collision& c) {
  if (!c.gameObject || !c.gameObject->CompareTag("ground")) return;
  // A kinematic body ignores gravity and forces; clearing the flag hands the wheel to the
  // simulation.
  if (auto* body = GetComponent<Rigidbody>()) body->setIsKinematic(false);
}

void wheelDestroy::CheckContent(std::vector<ContentProblem>& out) const {
  if (!GetComponent<Rigidbody>()) out.push_back({"", "no Rigidbody on the wheel to drop"});
}

void parkingRoadHitter::Update() {
  Vector2 at;
  if (Input::touchCount() > 0) {
    // Only a touch that begins now: a finger sliding onto the button does not count.
    Touch first = Input::GetTouch(0);
    if (first.phase != TouchPhase::Began) return;
    at = first.position;
  } else {
    // Reached only with no finger down, so a touch takes precedence over the mouse.
    if (!Input::GetMouseButtonDown(0)) return;
    Vector3 mouse = Input::mousePosition();
    at = {mouse.x, mouse.y};
  }
  RaycastFromScreenPoint(at);
}

void parkingRoadHitter::RaycastFromScreenPoint(Vector2 screenPosition) {
  Camera* cam = Camera::main();
  if (!cam) return;
  Ray ray = cam->ScreenPointToRay({screenPosition.x, screenPosition.y, 0});
  RaycastHit hit;
  // The single reported hit decides: if it lacks the tag, nothing behind it is tried.
  if (!Physics::Raycast(ray.origin, ray.direction, hit)) return;
  GameObject& touched = hit.collider->gameObject();
  if (!touched.CompareTag("interactable")) return;
  Debug::Log("Touched object: " + touched.name);
  hitRod();
}

// The hint goes first, so it disappears even with no barrier set. Enabling the Animator is what
// starts the lift, so it has to be disabled in the scene until then.
void parkingRoadHitter::hitRod() {
  if (buttonAnim) buttonAnim->SetActive(false);
  if (!parkingBarier) return;
  if (auto* animator = parkingBarier->GetComponent<Animator>()) animator->setEnabled(true);
}

void parkingRoadHitter::CheckContent(std::vector<ContentProblem>& out) const {
  if (!parkingBarier)
    out.push_back({"parkingBarier", "no barrier to lift"});
  else if (!parkingBarier->GetComponent<Animator>())
    out.push_back({"parkingBarier", "the barrier has no Animator to lift it"});
  if (!buttonAnim) out.push_back({"buttonAnim", "no button hint to hide"});
  if (engine().FindGameObjectsWithTag("interactable").empty())
    out.push_back(
        {"", "nothing in the scene is tagged \"interactable\": no tap lifts the barrier"});
}

void HornPlayer::Start() {
  audioS = GetComponent<AudioSource>();
  // Honks fall at about 0.1, 5.1 and 10.1 s after Start, and so on.
  Invoke("PlayHorn", kFirstDelay);
}

void HornPlayer::PlayHorn() { StartCoroutine(PlayHornLoop()); }

Routine HornPlayer::PlayHornLoop() {
  for (;;) {
    if (audioS) {
      audioS->clip = Horn;
      audioS->Play();
    }
    co_await WaitForSeconds(kInterval);
  }
}

void HornPlayer::CheckContent(std::vector<ContentProblem>& out) const {
  if (!Horn) out.push_back({"Horn", "no horn sound"});
  // Looks for the component itself, because audioS is filled only in Start.
  if (!GetComponent<AudioSource>())
    out.push_back({"audioS", "no AudioSource on its object to play the horn"});
}

RF_COMPONENT(initiateCar, Behaviour) {
  t.field("objectToInstantiate", &initiateCar::objectToInstantiate);
  t.field("spawnInterval", &initiateCar::spawnInterval);
  t.field("rotationAngle", &initiateCar::rotationAngle);
  t.op("SpawnObject", &initiateCar::SpawnObject);
}

RF_COMPONENT(wheelDestroy, Behaviour) {}

RF_COMPONENT(parkingRoadHitter, Behaviour) {
  t.field("parkingBarier", &parkingRoadHitter::parkingBarier);
  t.field("buttonAnim", &parkingRoadHitter::buttonAnim);
  t.op("hitRod", &parkingRoadHitter::hitRod);
  t.op("RaycastFromScreenPoint", &parkingRoadHitter::RaycastFromScreenPoint);
}

RF_COMPONENT(HornPlayer, Behaviour) {
  t.field("Horn", &HornPlayer::Horn);
  t.field("audioS", &HornPlayer::audioS);
  t.op("PlayHorn", &HornPlayer::PlayHorn);
}
