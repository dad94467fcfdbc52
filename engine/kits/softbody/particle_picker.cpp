/*
 * Turns mouse presses into a hold on one soft-body particle. Update starts and ends the hold once
 * a frame, while FixedUpdate steers the held particle by velocity, so the physics step is what
 * moves it. pickedParticle is the state they share: 0 or more means a hold that Drop still has to
 * undo.
 */
#include "engine/kits/softbody/particle_picker.h"

#include <cmath>

#include "engine/core/game_api.h"
#include "engine/input/input_system.h"
#include "engine/kits/softbody/soft_body.h"
#include "engine/reflect/register.h"
#include "engine/render/camera.h"

namespace rf {

Camera* ParticlePicker::View() const { return camera ? camera.get() : Camera::main(); }

void ParticlePicker::Update() {
  if (Input::GetMouseButtonDown(0)) Pick();
  // Tested after the press, so a click that starts and ends within one frame picks and then drops.
  if (Input::GetMouseButtonUp(0) && pickedParticle >= 0) Drop();
}

void ParticlePicker::Pick() {
  if (pickedParticle >= 0) Drop();  // a press without its release (focus lost)
  // Reset before the early returns, so a press that picks nothing leaves infinity here.
  lastPickDistance = std::numeric_limits<float>::infinity();
  Camera* cam = View();
  SoftBody* body = softBody.get();
  if (!cam || !body || !body->simulated()) return;
  Vector3 pointer = Input::mousePosition();
  Vector3 at = cam->ScreenToWorldPoint({pointer.x, pointer.y, pickDepth});
  float distance = 0;
  int nearest = body->NearestParticle(at, distance);
  // Written as a negation so that a NaN distance or radius picks nothing.
  if (nearest < 0 || !(distance <= pickRadius)) return;
  pickedParticle = nearest;
  lastPickDistance = distance;
  body->HoldParticle(nearest, true);
  // The particle's own depth, not pickDepth: one grabbed at 9.4 m with pickDepth 10 is dragged at
  // 9.4 m and gets no pull along the view.
  holdDepth_ = cam->WorldToScreenPoint(body->ParticlePosition(nearest)).z;
  // The kit's callbacks, traced as the other kits' are.
  engine().TraceEvent(
      "sdk",
      {{"sdk", "softbody"},
       {"cb", "ParticlePicked"},
       {"args",
        {{"obj", PathOf(body->gameObject())}, {"particle", nearest}, {"distance", distance}}}});
  RunEvent(onParticlePicked, *this, "pick", "onParticlePicked listener");
}

void ParticlePicker::Drop() {
  int was = pickedParticle;
  // Cleared before the listeners run, so one that disables this component does not cause a second
  // drop through OnDisable.
  pickedParticle = -1;
  if (SoftBody* body = softBody.get()) body->HoldParticle(was, false);
  engine().TraceEvent(
      "sdk", {{"sdk", "softbody"}, {"cb", "ParticleDropped"}, {"args", {{"particle", was}}}});
  RunEvent(onParticleDropped, *this, "drop", "onParticleDropped listener");
}

void ParticlePicker::FixedUpdate() {
  if (pickedParticle < 0) return;
  SoftBody* body = softBody.get();
  Camera* cam = View();
  // The count is checked too, since a body built again may have fewer particles.
  if (!body || !body->simulated() || pickedParticle >= body->ParticleCount()) {
    Drop();  // the body went away under the finger
    return;
  }
  if (!cam) return;
  Vector3 pointer = Input::mousePosition();
  Vector3 goal = cam->ScreenToWorldPoint({pointer.x, pointer.y, holdDepth_});
  Vector3 gap = goal - body->ParticlePosition(pickedParticle);
  Vector3 wanted = gap * std::max(followRate, 0.0f);
  float speed = wanted.magnitude();
  // With the defaults a gap of 0.5 m asks for 6 m/s and passes; 3 m asks for 36 and is scaled by
  // 25 / 36. The test for speed above 0 keeps a negative maxSpeed from dividing by zero.
  if (speed > maxSpeed && speed > 0) wanted = wanted * (std::max(maxSpeed, 0.0f) / speed);
  body->SetParticleVelocity(pickedParticle, wanted);
}

void ParticlePicker::OnDisable() {
  if (pickedParticle >= 0) Drop();
}

void ParticlePicker::CheckContent(std::vector<ContentProblem>& out) const {
  if (!softBody) out.push_back({"softBody", "not set, so a press picks nothing"});
  if (!(pickRadius > 0)) out.push_back({"pickRadius", "must be above 0 m, or nothing is picked"});
}

RF_COMPONENT(ParticlePicker, Behaviour) {
  t.field("softBody", &ParticlePicker::softBody);
  t.field("camera", &ParticlePicker::camera);
  t.field("pickDepth", &ParticlePicker::pickDepth);
  t.field("pickRadius", &ParticlePicker::pickRadius);
  t.field("followRate", &ParticlePicker::followRate);
  t.field("maxSpeed", &ParticlePicker::maxSpeed);
  t.field("onParticlePicked", &ParticlePicker::onParticlePicked);
  t.field("onParticleDropped", &ParticlePicker::onParticleDropped);
  t.field("pickedParticle", &ParticlePicker::pickedParticle);
  t.field("lastPickDistance", &ParticlePicker::lastPickDistance);
}

}  // namespace rf
