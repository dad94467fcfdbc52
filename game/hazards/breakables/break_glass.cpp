/*
 * Swaps a glass pane for a shattered copy, once. Hard collisions, permitted clicks and
 * GlassBreaker bodies lead to BreakIt, which makes the shards, plays the sound and destroys the
 * pane. GlassBreaker records its velocity each physics step, so that on impact it can continue at
 * a reduced speed, and then applies the pane's own thresholds.
 */
#include "game/hazards/breakables/break_glass.h"

#include "engine/core/game_api.h"
#include "engine/physics/collision.h"
#include "engine/physics/rigidbody.h"
#include "engine/reflect/register.h"
#include "engine/render/renderer.h"

using namespace rf;

void BreakGlass::OnCollisionEnter(const Collision& c) {
  // Strictly above the threshold: at 500, a 50 kg body stopped dead from 10 m/s delivers exactly
  // 500 and the pane holds.
  if (c.impulse.magnitude() > forceTreshold) BreakIt();
}

void BreakGlass::OnMouseDown() {
  if (BreakByClick) BreakIt();
}

void BreakGlass::BreakIt() {
  if (broken_) return;
  broken_ = true;
  if (GameObject* copy = Shatter()) {
    BrokenGlassInstance = copy;
    if (ShardsLifetime > 0) Destroy(copy, ShardsLifetime);
  }
  if (BreakSound) PlaySound();
  // Comes last because the shards and the sound are placed from this pane's transform. It runs
  // even when no copy could be made, so the pane still disappears.
  Destroy(&gameObject());
}

GameObject* BreakGlass::Shatter() {
  if (BrokenGlassGO.empty()) {
    Debug::LogWarning("BreakGlass '" + gameObject().name + "' has no shattered version");
    return nullptr;
  }
  const Ref<GameObject>& chosen = BrokenGlassGO[PickIndex()];
  if (!chosen) {
    Debug::LogWarning("BreakGlass '" + gameObject().name + "': its shattered version is gone");
    return nullptr;
  }
  Transform& pane = transform();
  GameObject& copy = Instantiate(*chosen, pane.position(), pane.rotation());
  // The lossy scale includes the scaling of the pane's parents, which its local scale would leave
  // out.
  copy.transform().setLocalScale(pane.lossyScale());
  copy.SetActive(true);  // the template waits inactive in the scene
  // Only direct children are treated as shards; anything nested deeper keeps its own material and
  // mass.
  for (Transform* shard : copy.transform().children()) {
    if (auto* r = shard->gameObject().GetComponent<Renderer>(); r && ShardMaterial)
      r->setSharedMaterial(ShardMaterial.get());
    if (auto* body = shard->gameObject().GetComponent<Rigidbody>()) (void)body->setMass(ShardMass);
  }
  return &copy;
}

void BreakGlass::PlaySound() {
  if (!SoundEmitter) return;
  GameObject& sound = Instantiate(*SoundEmitter, transform().position(), transform().rotation());
  sound.SetActive(true);
  // The sound is a separate object with its own lifetime, so it can outlast the pane.
  Destroy(&sound, SoundEmitterLifetime);
}

// Uniform over the shattered versions; the run's seed decides the sequence.
size_t BreakGlass::PickIndex() {
  // Zero means not yet seeded. The shifts and XORs below turn a nonzero state into another nonzero
  // one, so a nonzero seed is drawn once per pane.
  if (dice_ == 0) dice_ = engine().SeedFor(0x61a55u);
  dice_ ^= dice_ << 13;
  dice_ ^= dice_ >> 17;
  dice_ ^= dice_ << 5;
  // The list must not be empty, or this divides by zero; Shatter returns before calling in that
  // case.
  return dice_ % BrokenGlassGO.size();
}

void BreakGlass::CheckContent(std::vector<ContentProblem>& out) const {
  if (BrokenGlassGO.empty())
    out.push_back({"BrokenGlassGO", "no shattered version: a break only makes the pane vanish"});
  for (const auto& version : BrokenGlassGO) {
    if (!version) continue;
    if (version->activeSelf())
      out.push_back(
          {"BrokenGlassGO", "'" + version->name + "' is active: it shows before any break"});
    if (version->transform().childCount() == 0)
      out.push_back({"BrokenGlassGO", "'" + version->name + "' has no shards (children)"});
  }
  if (BreakSound && !SoundEmitter)
    out.push_back({"SoundEmitter", "not set while BreakSound is on: the break is silent"});
  if (SoundEmitter && SoundEmitter->activeSelf())
    out.push_back(
        {"SoundEmitter", "'" + SoundEmitter->name + "' is active: it plays at the start"});
}

void GlassBreaker::Start() { rigidbody = gameObject().GetComponent<Rigidbody>(); }

void GlassBreaker::FixedUpdate() {
  // Remembered for the collision handler, because by then the contact may already have changed the
  // body's velocity.
  if (rigidbody) vel = rigidbody->velocity();
}

void GlassBreaker::OnCollisionEnter(const Collision& c) {
  BreakGlass* glass = c.gameObject ? c.gameObject->GetComponent<BreakGlass>() : nullptr;
  if (!glass || !rigidbody) return;
  g = glass;
  // Starts from the remembered velocity: 10 m/s with a coefficient of 0.6 leaves 6 m/s. This
  // happens before the thresholds are tested, so glass that holds slows the body too.
  rigidbody->setVelocity(vel * glass->SlowdownCoefficient);
  float speed = c.relativeVelocity.magnitude();
  if (glass->BreakByVelocity && speed >= glass->BreakVelocity) {
    glass->BreakIt();
    return;
  }
  // Lets a heavy, slow body break glass that the speed test spared: 1.5 m/s is below 2, but times
  // 2 kg it gives 3, which reaches an impulse threshold of 2.
  if (glass->BreakByImpulse && speed * rigidbody->mass() >= glass->BreakImpulse) glass->BreakIt();
}

void GlassBreaker::CheckContent(std::vector<ContentProblem>& out) const {
  if (!gameObject().GetComponent<Rigidbody>())
    out.push_back({"rigidbody", "no Rigidbody on its object: it can never hit glass"});
}

RF_COMPONENT(BreakGlass, Behaviour) {
  t.field("BrokenGlassGO", &BreakGlass::BrokenGlassGO);
  t.field("BrokenGlassInstance", &BreakGlass::BrokenGlassInstance);
  t.field("BreakSound", &BreakGlass::BreakSound);
  t.field("SoundEmitter", &BreakGlass::SoundEmitter);
  t.field("SoundEmitterLifetime", &BreakGlass::SoundEmitterLifetime);
  t.field("ShardsLifetime", &BreakGlass::ShardsLifetime);
  t.field("ShardMass", &BreakGlass::ShardMass);
  t.field("ShardMaterial", &BreakGlass::ShardMaterial);
  t.field("BreakByVelocity", &BreakGlass::BreakByVelocity);
  t.field("BreakVelocity", &BreakGlass::BreakVelocity);
  t.field("BreakByImpulse", &BreakGlass::BreakByImpulse);
  t.field("BreakImpulse", &BreakGlass::BreakImpulse);
  t.field("BreakByClick", &BreakGlass::BreakByClick);
  t.field("SlowdownCoefficient", &BreakGlass::SlowdownCoefficient);
  t.field("forceTreshold", &BreakGlass::forceTreshold);
  t.op("BreakIt", &BreakGlass::BreakIt);
}

RF_COMPONENT(GlassBreaker, Behaviour) {
  t.field("vel", &GlassBreaker::vel);
  t.field("g", &GlassBreaker::g);
  t.field("rigidbody", &GlassBreaker::rigidbody);
}
