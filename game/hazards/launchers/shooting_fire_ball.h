// A tank-like prop: a ragdoll part entering its trigger volume launches its
// ball with an impulse, switches on two explosion effects, and the ball goes
// back to the launch point half a second later.
#pragma once

#include <vector>

#include "engine/core/engine.h"

class shootingFireBall : public rf::Behaviour {
 public:
  rf::Ref<rf::GameObject> ball;  // template; must carry a Rigidbody
  rf::Ref<rf::Transform> ballStartPos;
  std::vector<rf::Ref<rf::GameObject>> balls;  // the one ball copy, made before the first frame
  rf::Vector3 forceDirec;                      // N s, in the launch point's axes
  rf::Vector3 localForce;                      // the last launch impulse in world axes
  rf::Ref<rf::GameObject> TankExplosionParticles;
  rf::Ref<rf::GameObject> ragdollExplosionParticles;

  void Start() override;
  void OnTriggerEnter(rf::Collider& other) override;
  void CheckContent(std::vector<rf::ContentProblem>& out) const override;

  rf::Routine repostionBall();
};
