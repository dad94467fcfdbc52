/*
 * Shakes the object by placing it at a random offset around a saved local position on each fixed
 * step until shakeTime runs out, then restores that position and disables itself.
 */
#include "game/camera/camera_shake.h"

#include "engine/core/game_api.h"
#include "engine/reflect/register.h"
#include "game/flow/game_manager.h"

using namespace rf;

void cameraShake::Awake() {
  GameManager::CameraShake = this;
  rng_ = engine().SeedFor(0x9e3779b9u);
}

void cameraShake::Start() {
  originalPosition = transform().localPosition();
  StartShake();
}

void cameraShake::StartShake() {
  // The rest position is saved only between shakes; during one, the current position already
  // includes an offset.
  if (shakeTime <= 0) originalPosition = transform().localPosition();
  shakeTime = shakeDuration;
}

void cameraShake::FixedUpdate() {
  if (shakeTime > 0) {
    transform().setLocalPosition(originalPosition + InsideUnitSphere() * shakeIntensity);
    shakeTime -= Time::deltaTime();
    return;
  }
  shakeTime = 0;
  transform().setLocalPosition(originalPosition);
  setEnabled(false);
}

void cameraShake::OnDisable() {
  // Clears the slot only if it still holds this component, so another one registered since is
  // kept.
  if (GameManager::CameraShake == this) GameManager::CameraShake.reset();
}

Vector3 cameraShake::InsideUnitSphere() {
  // The xorshift state must not be 0: it would stay 0, and every draw would be -1.
  auto next = [this] {
    rng_ ^= rng_ << 13;
    rng_ ^= rng_ >> 17;
    rng_ ^= rng_ << 5;
    return static_cast<float>(rng_ >> 8) / static_cast<float>(1u << 23) - 1.0f;  // -1..1
  };
  // Points from the cube are redrawn until one lies inside the unit sphere, about two tries on
  // average.
  for (;;) {
    Vector3 p{next(), next(), next()};
    if (p.sqrMagnitude() <= 1) return p;
  }
}

RF_COMPONENT(cameraShake, Behaviour) {
  t.field("shakeDuration", &cameraShake::shakeDuration);
  t.field("shakeIntensity", &cameraShake::shakeIntensity);
  t.field("originalPosition", &cameraShake::originalPosition);
  t.field("shakeTime", &cameraShake::shakeTime);
  t.op("StartShake", &cameraShake::StartShake);
}
