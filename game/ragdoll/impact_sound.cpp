/*
 * Turns a contact's impulse into a volume and pitch and plays the clip once, with a gap measured
 * in unscaled time, so slow motion does not stretch it.
 */
#include "game/ragdoll/impact_sound.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_source.h"
#include "engine/core/game_api.h"
#include "engine/physics/collision.h"
#include "engine/reflect/register.h"

using namespace rf;

ImpactLoudness LoudnessOf(float impulse, float minImpulse, float fullImpulse) {
  // The negated test also silences a NaN impulse.
  if (!(impulse >= minImpulse) || impulse <= 0) return {};
  // The floor keeps the division finite when the two limits are equal or swapped.
  float span = std::max(fullImpulse - minImpulse, 1e-3f);
  // With limits 8 and 160, an impulse of 46 gives 38 / 152 = 0.25, so volume 0.6 and pitch 1.075.
  float strength = std::clamp((impulse - minImpulse) / span, 0.0f, 1.0f);
  // Loudness is heard on a log scale: a soft knock is still a knock.
  return {0.2f + 0.8f * std::sqrt(strength), 1.15f - 0.3f * strength};
}

void ImpactSound::Awake() {
  if (!source) source = GetComponent<AudioSource>();
}

void ImpactSound::OnCollisionEnter(const Collision& c) {
  AudioSource* s = source.get();
  if (!s || !s->clip) return;
  ImpactLoudness loud = LoudnessOf(c.impulse.magnitude(), minImpulse, fullImpulse);
  double now = Time::unscaledTime();
  // A hit rejected here leaves lastPlayed_ alone, so soft knocks do not delay the next audible
  // one.
  if (loud.volume <= 0 || now - lastPlayed_ < minInterval) return;
  lastPlayed_ = now;
  s->pitch = loud.pitch;
  s->PlayOneShot(s->clip.get(), loud.volume);
}

RF_COMPONENT(ImpactSound, Behaviour) {
  t.field("source", &ImpactSound::source);
  t.field("minImpulse", &ImpactSound::minImpulse);
  t.field("fullImpulse", &ImpactSound::fullImpulse);
  t.field("minInterval", &ImpactSound::minInterval);
}
