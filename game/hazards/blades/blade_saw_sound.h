// The blade's whine: swells to targetVolume while the finger is on the screen
// and fades to silence when it is lifted, at volumeChangeSpeed per second.
#pragma once

#include "engine/core/engine.h"

namespace rf {
class AudioClip;
class AudioSource;
}  // namespace rf

class BladeSawSound : public rf::Behaviour {
 public:
  rf::Ref<rf::AudioClip> bladeSoundClip;
  rf::Ref<rf::AudioSource> audioSource;  // the one on this object, taken at start
  float targetVolume = 1;
  float volumeChangeSpeed = 1;  // volume units per second

  void Start() override;
  void FixedUpdate() override;
  void CheckContent(std::vector<rf::ContentProblem>& out) const override;
};

namespace hazards {
// One step of a volume toward a target, by at most maxStep.
float StepVolume(float volume, float target, float maxStep);
}  // namespace hazards
