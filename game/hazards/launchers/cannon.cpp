#include "game/hazards/launchers/cannon.h"

#include <cmath>

#include "engine/core/game_api.h"
#include "engine/physics/physics.h"
#include "engine/reflect/register.h"

using namespace rf;

namespace {
constexpr float kCheckPeriod = 0.5f;  // s between line-of-sight checks
constexpr float kFireWindow = 0.1f;   // s at the start of each period in which a shot may leave
constexpr float kRadToDeg = 57.29578f;
}  // namespace

void cannon::Start() { InvokeRepeating("CheckVisibility", 0, kCheckPeriod); }

void cannon::Update() {
  if (!target) return;
  Aim();
  if (!canFire) return;
  if (std::fmod(Time::time(), static_cast<double>(fireInterval)) <= kFireWindow) {
    Fire();
    canFire = false;
  }
}

// Turns about the world z axis only; the barrel is the cannon's local y.
void cannon::Aim() {
  Vector3 d = target->position() - transform().position();
  float angle = std::atan2(d.y, d.x) * kRadToDeg;
  transform().setRotation(Quaternion::AngleAxis(angle, Vector3::forward()));
  transform().Rotate({0, 0, -90});
}

void cannon::CheckVisibility() { canFire = IsTargetVisible(); }

bool cannon::IsTargetVisible() const {
  if (!target) return false;
  Vector3 from = transform().position();
  Vector3 to = target->position() - from;
  float length = to.magnitude();
  Vector3 direction = length > 0 ? to / length : Vector3::zero();
  RaycastHit hit;
  if (!Physics::Raycast(from, direction, hit, visibilityRange)) return false;
  return hit.collider && &hit.collider->gameObject() == &target->gameObject();
}

void cannon::Fire() {
  if (!projectilePrefab || !muzzle) {
    if (!warnedMissing_)
      Debug::LogWarning("cannon '" + PathOf(gameObject()) +
                        "': no projectilePrefab or muzzle; it does not fire");
    warnedMissing_ = true;
    return;
  }
  GameObject& shot = Instantiate(*projectilePrefab, muzzle->position(), muzzle->rotation());
  shot.SetActive(true);  // the template may be kept inactive so that it does not fly itself
  StartCoroutine(GrowProjectile(&shot.transform()));
  if (auto* body = shot.GetComponent<Rigidbody>())
    body->AddForce(muzzle->forward() * launchForce, ForceMode::Force);
}

namespace {
// Colliders follow a scale change only when the physics world is told.
void SetScale(Transform& t, Vector3 scale) {
  t.setLocalScale(scale);
  if (auto* world = Physics::World()) world->ScaleChanged(t.gameObject());
}

// Out of line on purpose: g++ 12 at -O2 misreads a vector kept in a routine's
// frame when the product is formed inside the routine (x and y come out wrong).
[[gnu::noinline]] Vector3 Scaled(const Vector3& full, float share) {
  share = share < 0 ? 0.0f : share > 1 ? 1.0f : share;
  return full * share;
}
}  // namespace

Routine cannon::GrowProjectile(Ref<Transform> projectile) {
  const Vector3 full = projectile->localScale();
  float elapsed = 0;
  while (elapsed < projectileGrowthDuration) {
    SetScale(*projectile, Scaled(full, elapsed / projectileGrowthDuration));
    co_await NextFrame{};
    if (!projectile) co_return;
    // Twice the frame time: the growth takes half the nominal duration.
    elapsed += 2 * Time::deltaTime();
  }
  SetScale(*projectile, full);
}

void cannon::CheckContent(std::vector<ContentProblem>& out) const {
  if (!projectilePrefab)
    out.push_back({"projectilePrefab", "no projectile: the cannon has nothing to fire"});
  else if (!projectilePrefab->GetComponent<Rigidbody>())
    out.push_back({"projectilePrefab", "the projectile has no Rigidbody: shots would not fly"});
  if (!muzzle) out.push_back({"muzzle", "no muzzle: shots have no place to leave from"});
  if (!target) out.push_back({"target", "no target: the cannon neither turns nor fires"});
  if (!(fireInterval > 0)) out.push_back({"fireInterval", "must be above 0 s"});
  if (!(visibilityRange > 0))
    out.push_back({"visibilityRange", "must be above 0: the cannon would never see its target"});
}

RF_COMPONENT(cannon, Behaviour) {
  t.field("projectilePrefab", &cannon::projectilePrefab);
  t.field("muzzle", &cannon::muzzle);
  t.field("launchForce", &cannon::launchForce);
  t.field("target", &cannon::target);
  t.field("visibilityRange", &cannon::visibilityRange);
  t.field("projectileGrowthDuration", &cannon::projectileGrowthDuration);
  t.field("fireInterval", &cannon::fireInterval);
  t.field("canFire", &cannon::canFire);
  t.op("CheckVisibility", &cannon::CheckVisibility);
  t.op("Fire", &cannon::Fire);
}
