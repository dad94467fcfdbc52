/*
 * Keeps one clip playing and changes only its volume, so pressing and lifting never restart the
 * sound. Start mutes the source and starts it; FixedUpdate then moves the volume one step toward
 * targetVolume or 0. If Start finds no AudioSource, the later steps do nothing.
 */
#include "game/hazards/blades/blade_saw_sound.h"

#include <cmath>

#include "engine/audio/audio_source.h"
#include "engine/core/game_api.h"
#include "engine/input/input_system.h"
#include "engine/reflect/register.h"

using namespace rf;

namespace hazards {

// With maxStep 0.02, a volume of 0.50 heading for 1 becomes 0.52, while 0.99 lands on 1 because
// the gap of 0.01 fits in one step. Landing on the target keeps the volume from swinging around
// it.
float StepVolume(float volume, float target, float maxStep) {
  float gap = target - volume;
  // A hair of slack: steps summed in floats land just short of the target.
  if (std::fabs(gap) <= maxStep * 1.001f) return target;
  return volume + (gap > 0 ? maxStep : -maxStep);
}

}  // namespace hazards

namespace {

// The first touch on a phone, the left button with a mouse.
bool PointerHeld() { return Input::GetMouseButton(0) || Input::touchCount() > 0; }

}  // namespace

void BladeSawSound::Start() {
  audioSource = gameObject().GetComponent<AudioSource>();
  if (!audioSource) return;
  audioSource->clip = bladeSoundClip;
  // Muted before Play, so the clip starts unheard.
  audioSource->volume = 0;
  audioSource->Play();
}

void BladeSawSound::FixedUpdate() {
  if (!audioSource) return;
  float target = PointerHeld() ? targetVolume : 0;
  audioSource->volume =
      hazards::StepVolume(audioSource->volume, target, volumeChangeSpeed * Time::deltaTime());
}

void BladeSawSound::CheckContent(std::vector<ContentProblem>& out) const {
  if (!bladeSoundClip) out.push_back({"bladeSoundClip", "no clip, so the blade stays silent"});
  // Written as a negated comparison so that NaN is reported too.
  if (!(volumeChangeSpeed > 0))
    out.push_back({"volumeChangeSpeed", "should be above 0, or the volume never moves"});
  auto* source = gameObject().GetComponent<AudioSource>();
  if (!source)
    out.push_back({"", "no AudioSource on its object to play the whine"});
  else if (!source->loop)
    out.push_back({"", "its AudioSource does not loop, so the whine stops after one pass"});
}

RF_COMPONENT(BladeSawSound, Behaviour) {
  t.field("bladeSoundClip", &BladeSawSound::bladeSoundClip);
  t.field("audioSource", &BladeSawSound::audioSource);
  t.field("targetVolume", &BladeSawSound::targetVolume);
  t.field("volumeChangeSpeed", &BladeSawSound::volumeChangeSpeed);
}
