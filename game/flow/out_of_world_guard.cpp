#include "game/flow/out_of_world_guard.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "engine/core/game_api.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/reflect/register.h"
#include "game/flow/game_manager.h"
#include "game/ragdoll/ragdoll_ref.h"

using namespace rf;

namespace {

constexpr const char* kHipsName = "mixamorig:Hips";
constexpr float kProbeHeight = 1000;  // metres above an object, to find its top

// The top of an object: the highest point of its colliders above its centre,
// or its position when it has none.
float TopOf(const GameObject& go) {
  Vector3 p = go.transform().position();
  float top = -std::numeric_limits<float>::infinity();
  for (Collider* c : go.GetComponents<Collider>())
    if (c->enabled() && !c->isTrigger())
      top = std::max(top, c->ClosestPoint(p + Vector3{0, kProbeHeight, 0}).y);
  return std::isfinite(top) ? top : p.y;
}

// The top of the lowest object tagged "ground"; none in a level without one.
std::optional<float> FloorTop() {
  std::optional<float> floor;
  for (GameObject* go : engine().FindGameObjectsWithTag("ground")) {
    float top = TopOf(*go);
    if (!floor || top < *floor) floor = top;
  }
  return floor;
}

bool Broken(const Rigidbody& hips) {
  auto* ref = hips.gameObject().GetComponentInParent<RagdollRef>();
  return ref && ref->isbreakerOnly;
}

}  // namespace

void OutOfWorldGuard::Update() {
  if (!Watching()) {
    belowSince_ = -1;
    return;
  }
  if (!AnyHipsBelow(floorTop_ - depthBelowFloor)) {
    belowSince_ = -1;
    return;
  }
  double now = Time::time();
  if (belowSince_ < 0) belowSince_ = now;
  // A hair of slack: frame times summed in floating point land just short of the mark.
  if (now - belowSince_ + 1e-6 >= holdSeconds) Reload();
}

bool OutOfWorldGuard::Watching() {
  bool stale = hips_.empty() || std::any_of(hips_.begin(), hips_.end(), [](const auto& h) {
                 return !h || !h->gameObject().activeInHierarchy();
               });
  if (!stale) return true;
  hips_.clear();
  for (Rigidbody* body : engine().FindObjectsOfType<Rigidbody>())
    if (body->gameObject().name == kHipsName) hips_.push_back(body);
  std::optional<float> floor = hips_.empty() ? std::nullopt : FloorTop();
  if (!floor) {
    hips_.clear();
    return false;
  }
  floorTop_ = *floor;
  return true;
}

std::optional<float> OutOfWorldGuard::NetHeight() const {
  std::optional<float> floor = FloorTop();
  if (!floor) return std::nullopt;
  return *floor - depthBelowFloor;
}

bool OutOfWorldGuard::AnyHipsBelow(float line) const {
  // A broken ragdoll has won the level: the road to the next one is under way.
  // The height first: it is the cheap test, and hips are above the line almost always.
  return std::any_of(hips_.begin(), hips_.end(), [line](const auto& h) {
    return h->transform().position().y < line && !Broken(*h);
  });
}

void OutOfWorldGuard::Reload() {
  belowSince_ = -1;
  hips_.clear();
  std::string scene = SceneManager::GetActiveScene().name;
  Debug::Log("Ragdoll fell out of the world; reloading " + scene);
  if (GameManager* gm = GameManager::Instance())
    engine().CallByName(*gm, "reloadLevel", nullptr, "out-of-world guard");
  else
    SceneManager::LoadScene(scene);
}

RF_COMPONENT(OutOfWorldGuard, Behaviour) {
  t.field("depthBelowFloor", &OutOfWorldGuard::depthBelowFloor);
  t.field("holdSeconds", &OutOfWorldGuard::holdSeconds);
}
