// Fans push bodies along their forward axis with a force that falls off with
// the square of the distance: `fan` with five parallel rays (a wall shields
// what is behind it), `fan_trigger` on every body inside its volume.
#pragma once

#include <vector>

#include "engine/core/engine.h"

namespace rf {
class Collider;
class Rigidbody;
}  // namespace rf

class fan : public rf::Behaviour {
 public:
  float maxDistance = 100;     // m, length of each ray
  float distanceToTarget = 0;  // m, last "BodyPart" hit; 0 after a ray that hit nothing
  float forceStrength = 1000;  // N m^2, the force at 1 m
  float rayLength = 100;       // m, the editor's preview line of each ray
  rf::Color rayColor{0, 0, 0, 1};
  rf::Vector3 dist1{1, 0, 0};  // world offset of the second and third rays
  rf::Vector3 dist2{2, 0, 0};  // world offset of the fourth and fifth rays

  void Update() override;
  void CheckContent(std::vector<rf::ContentProblem>& out) const override;

 private:
  void Blow(rf::Vector3 origin, rf::Vector3 forward);
};

class fan_trigger : public rf::Behaviour {
 public:
  rf::Vector3 distance;        // the last body's offset from the fan, for inspection
  float forceStrength = 1000;  // N m^2, the force at 1 m

  void FixedUpdate() override;
  void OnTriggerEnter(rf::Collider& other) override;
  void OnTriggerExit(rf::Collider& other) override;
  void CheckContent(std::vector<rf::ContentProblem>& out) const override;

 private:
  std::vector<rf::Ref<rf::Collider>> inside_;  // in order of entry
};

namespace fields {

// forceStrength / d^2; zero nearer than kNearest, where the force would grow
// without bound (a ray that starts inside a body, a body on the fan's centre).
inline constexpr float kNearest = 0.001f;
float InverseSquare(float strength, float distance);

}  // namespace fields
