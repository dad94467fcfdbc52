// On a body part or a prop: a hit plays its source's clip once, louder and a
// little lower the harder the hit (the contact's impulse). Sound only: it
// changes nothing in the hit itself.
#pragma once

#include "engine/core/engine.h"

namespace rf {
class AudioSource;
}

// How hard a hit sounds, from its impulse (N s).
struct ImpactLoudness {
  float volume = 0;  // 0: too soft to be heard
  float pitch = 1;
};
ImpactLoudness LoudnessOf(float impulse, float minImpulse, float fullImpulse);

class ImpactSound : public rf::Behaviour {
 public:
  rf::Ref<rf::AudioSource> source;  // none: the AudioSource on this object
  float minImpulse = 8;             // N s; softer hits are silent
  float fullImpulse = 160;          // N s; harder hits play at full volume
  float minInterval = 0.1f;         // seconds between two sounds of this object

  void Awake() override;
  void OnCollisionEnter(const rf::Collision& c) override;

 private:
  double lastPlayed_ = -1e9;
};
