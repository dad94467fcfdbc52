// A turret that turns toward its target in the x-y plane, looks for a clear
// line to it twice a second, and while it has one fires a projectile every
// fireInterval seconds. Projectiles grow from nothing as they leave the muzzle.
#pragma once

#include "engine/core/engine.h"

class cannon : public rf::Behaviour {
 public:
  rf::Ref<rf::GameObject> projectilePrefab;  // template; must carry a Rigidbody
  rf::Ref<rf::Transform> muzzle;             // where shots start; they fly along its forward
  float launchForce = 1000;                  // continuous force over one step
  rf::Ref<rf::Transform> target;
  float visibilityRange = 100;            // m, length of the line-of-sight ray
  float projectileGrowthDuration = 0.1f;  // s, nominal; the growth takes half of it
  float fireInterval = 2;                 // s
  bool canFire = false;                   // set by each check, cleared by each shot

  void Start() override;
  void Update() override;
  void CheckContent(std::vector<rf::ContentProblem>& out) const override;

  void CheckVisibility();
  bool IsTargetVisible() const;
  void Fire();
  rf::Routine GrowProjectile(rf::Ref<rf::Transform> projectile);

 private:
  void Aim();
  bool warnedMissing_ = false;
};
