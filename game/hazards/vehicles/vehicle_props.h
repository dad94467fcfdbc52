// Props of the vehicle levels: a spawner that sends a stream of vehicles, a
// loose wheel that drops when it meets the ground, a parking barrier that
// lifts when the player taps its button, and a horn that honks in a loop.
#pragma once

#include <vector>

#include "engine/core/engine.h"

namespace rf {
class AudioClip;
class AudioSource;
}  // namespace rf

class initiateCar : public rf::Behaviour {
 public:
  rf::Ref<rf::GameObject> objectToInstantiate;  // the vehicle template
  float spawnInterval = 3;                      // s between vehicles
  float rotationAngle = 45;                     // degrees of tilt about x

  void Start() override { SpawnObject(); }
  void SpawnObject();  // starts the stream
  void CheckContent(std::vector<rf::ContentProblem>& out) const override;

 private:
  rf::Routine Spawn();
};

class wheelDestroy : public rf::Behaviour {
 public:
  void OnCollisionEnter(const rf::Collision& c) override;
  void CheckContent(std::vector<rf::ContentProblem>& out) const override;
};

class parkingRoadHitter : public rf::Behaviour {
 public:
  rf::Ref<rf::GameObject> parkingBarier;  // carries the barrier's animator
  rf::Ref<rf::GameObject> buttonAnim;     // the blinking button hint

  void Update() override;
  void hitRod();
  void RaycastFromScreenPoint(rf::Vector2 screenPosition);
  void CheckContent(std::vector<rf::ContentProblem>& out) const override;
};

class HornPlayer : public rf::Behaviour {
 public:
  static constexpr float kFirstDelay = 0.1f;  // s after start
  static constexpr float kInterval = 5;       // s between honks
  rf::Ref<rf::AudioClip> Horn;
  rf::Ref<rf::AudioSource> audioS;

  void Start() override;
  void PlayHorn();
  void CheckContent(std::vector<rf::ContentProblem>& out) const override;

 private:
  rf::Routine PlayHornLoop();
};
