/*
 * Launches a prepared ball when a ragdoll part enters the trigger, then puts it away for the next
 * shot. Start makes one inactive copy of the template, and OnTriggerEnter starts the repostionBall
 * routine and shows the effects. The routine activates the ball, pushes it, waits, then hides it
 * and moves it back, so the same copy serves every launch.
 */
#include "game/hazards/launchers/shooting_fire_ball.h"

#include "engine/core/game_api.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/reflect/register.h"

using namespace rf;

namespace {
constexpr float kResetAfter = 0.5f;  // s from a launch to the ball's return
}

void shootingFireBall::Start() {
  // The list is a registered field and may arrive filled; clearing it first leaves at most the one
  // copy made below.
  balls.clear();
  if (!ball || !ballStartPos) return;
  GameObject& copy =
      Instantiate(*ball, ballStartPos->position(), ballStartPos->rotation(), ballStartPos.get());
  copy.SetActive(false);
  balls.emplace_back(&copy);
}

void shootingFireBall::OnTriggerEnter(Collider& other) {
  if (!other.gameObject().CompareTag("ragdoll")) return;
  StartCoroutine(repostionBall());
  Debug::Log("Shoot");
  if (TankExplosionParticles) TankExplosionParticles->SetActive(true);
  if (ragdollExplosionParticles) ragdollExplosionParticles->SetActive(true);
}

Routine shootingFireBall::repostionBall() {
  for (size_t i = 0; i < balls.size(); ++i) {
    // A copy of the reference is held across the wait, so the code after it does not index into
    // the list again.
    Ref<GameObject> b = balls[i];
    if (!b || !ballStartPos) continue;
    b->SetActive(true);
    // Turned into world axes, length kept.
    localForce = ballStartPos->TransformDirection(forceDirec);
    // An impulse changes speed by its size over the mass: 10 N s on a 2 kg ball adds 5 m/s.
    if (auto* body = b->GetComponent<Rigidbody>()) body->AddForce(localForce, ForceMode::Impulse);
    co_await WaitForSeconds(kResetAfter);
    // The ball or launch point may have been destroyed during the wait, so both are tested again
    // before use.
    if (!b || !ballStartPos) continue;
    b->SetActive(false);
    b->transform().setPosition(ballStartPos->position());
  }
}

void shootingFireBall::CheckContent(std::vector<ContentProblem>& out) const {
  if (!ball)
    out.push_back({"ball", "no ball: the tank has nothing to launch"});
  else if (!ball->GetComponent<Rigidbody>())
    out.push_back({"ball", "the ball has no Rigidbody: it would not fly"});
  if (!ballStartPos) out.push_back({"ballStartPos", "no launch point for the ball"});
  bool volume = false;
  for (Collider* c : gameObject().GetComponents<Collider>()) volume = volume || c->isTrigger();
  if (!volume)
    out.push_back({"", "no trigger collider on this object: no ragdoll part can set it off"});
  if (!TankExplosionParticles)
    out.push_back({"TankExplosionParticles", "no explosion effect at the tank"});
  if (!ragdollExplosionParticles)
    out.push_back({"ragdollExplosionParticles", "no explosion effect at the ragdoll"});
}

RF_COMPONENT(shootingFireBall, Behaviour) {
  t.field("ball", &shootingFireBall::ball);
  t.field("ballStartPos", &shootingFireBall::ballStartPos);
  t.field("balls", &shootingFireBall::balls);
  t.field("forceDirec", &shootingFireBall::forceDirec);
  t.field("localForce", &shootingFireBall::localForce);
  t.field("TankExplosionParticles", &shootingFireBall::TankExplosionParticles);
  t.field("ragdollExplosionParticles", &shootingFireBall::ragdollExplosionParticles);
}
