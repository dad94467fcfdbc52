// Glass: a pane that swaps itself for a shattered copy of loose shards when hit
// hard enough, tapped (if allowed), or struck by a GlassBreaker body.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/engine.h"

namespace rf {
class Material;
class Rigidbody;
}  // namespace rf

class BreakGlass : public rf::Behaviour {
 public:
  BreakGlass() { SkipFrameCallbacks(); }
  std::vector<rf::Ref<rf::GameObject>> BrokenGlassGO;  // shattered versions, waiting inactive
  rf::Ref<rf::GameObject> BrokenGlassInstance;
  bool BreakSound = true;
  rf::Ref<rf::GameObject> SoundEmitter;
  float SoundEmitterLifetime = 2;  // s
  float ShardsLifetime = 3;        // s; 0 or less keeps the shards
  float ShardMass = 0.5f;          // kg
  rf::Ref<rf::Material> ShardMaterial;
  bool BreakByVelocity = true;
  float BreakVelocity = 2;  // m/s
  bool BreakByImpulse = false;
  float BreakImpulse = 2;  // relative speed x the breaker's mass
  bool BreakByClick = false;
  float SlowdownCoefficient = 0.6f;
  float forceTreshold = 500;  // N s a collision must exceed to break the pane by itself

  void OnCollisionEnter(const rf::Collision& c) override;
  void OnMouseDown() override;
  void BreakIt();
  bool broken() const { return broken_; }
  void CheckContent(std::vector<rf::ContentProblem>& out) const override;

 private:
  rf::GameObject* Shatter();
  void PlaySound();
  size_t PickIndex();
  bool broken_ = false;  // a second break in the same frame would make two copies
  uint32_t dice_ = 0;
};

// On a moving body: slows it on hitting glass and breaks the glass by its thresholds.
class GlassBreaker : public rf::Behaviour {
 public:
  rf::Vector3 vel;
  rf::Ref<BreakGlass> g;
  rf::Ref<rf::Rigidbody> rigidbody;

  void Start() override;
  void FixedUpdate() override;
  void OnCollisionEnter(const rf::Collision& c) override;
  void CheckContent(std::vector<rf::ContentProblem>& out) const override;
};
