/*
 * Plays a clip through a voice of the audio system while keeping its own clock in time_. Play and
 * UnPause start a voice; Pause and Stop end it, and only Pause keeps the position. The clock runs
 * without an audio system too, so a silent run still sees sounds finish. A voice_ of 0 means there
 * is none.
 */
#include "engine/audio/audio_source.h"

#include <cmath>

#include "engine/audio/audio_system.h"
#include "engine/core/engine.h"
#include "engine/reflect/register.h"

namespace rf {

RF_COMPONENT(AudioSource, Behaviour) {
  t.field("clip", &AudioSource::clip);
  t.field("volume", &AudioSource::volume);
  t.field("pitch", &AudioSource::pitch);
  t.field("loop", &AudioSource::loop);
  t.field("playOnAwake", &AudioSource::playOnAwake);
  t.field("mute", &AudioSource::mute);
  t.property("time", &AudioSource::time, &AudioSource::setTime, false);
  t.op("Play", &AudioSource::Play);
  t.op("Stop", &AudioSource::Stop);
  t.op("Pause", &AudioSource::Pause);
  t.op("UnPause", &AudioSource::UnPause);
}
RF_COMPONENT(AudioListener, Behaviour) {}

namespace {
AudioSystem* Audio() { return Engine::HasCurrent() ? engine().GetSystem<AudioSystem>() : nullptr; }
}  // namespace

float AudioSource::Gain() const { return mute ? 0.0f : Mathf::Clamp01(volume); }

void AudioSource::Play() {
  // Ends the current voice and resets time_, so Play starts from 0 even after Pause; UnPause is
  // what resumes.
  Stop();
  AudioClip* c = clip.get();
  if (!c) return;
  playing_ = true;
  paused_ = false;
  if (auto* a = Audio()) voice_ = a->StartVoice(*c, time_, Gain(), pitch, loop);
}

void AudioSource::Stop() {
  if (auto* a = Audio(); a && voice_) a->StopVoice(voice_);
  voice_ = 0;
  playing_ = paused_ = false;
  time_ = 0;
}

void AudioSource::Pause() {
  if (!playing_) return;
  if (auto* a = Audio(); a && voice_) a->StopVoice(voice_);
  voice_ = 0;
  playing_ = false;
  paused_ = true;
}

void AudioSource::UnPause() {
  if (!paused_ || !clip) return;
  paused_ = false;
  playing_ = true;
  if (auto* a = Audio()) voice_ = a->StartVoice(*clip, time_, Gain(), pitch, loop);
}

void AudioSource::PlayOneShot(AudioClip* oneShot, float volumeScale) {
  if (!oneShot) return;
  // The voice id is not kept, so Stop, Pause and later volume changes do not reach a one-shot.
  if (auto* a = Audio()) a->StartVoice(*oneShot, 0, Gain() * volumeScale, pitch, false);
}

void AudioSource::setTime(float seconds) {
  // Without a clip the position is 0. While paused, the new position is just stored for UnPause.
  time_ = Mathf::Clamp(seconds, 0.0f, clip ? clip->length() : 0.0f);
  if (auto* a = Audio(); a && playing_ && voice_) {
    a->StopVoice(voice_);
    voice_ = a->StartVoice(*clip, time_, Gain(), pitch, loop);
  }
}

void AudioSource::OnEnable() {
  if (playOnAwake) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() { Stop(); }

// Real time, as sound keeps going when the game's time scale is 0.
void AudioSource::Update() {
  if (!playing_) return;
  // Comes before Advance, which may stop the source and clear voice_.
  if (auto* a = Audio(); a && voice_) a->UpdateVoice(voice_, Gain(), pitch, loop);
  // The clock follows pitch; the floor keeps it moving at zero or negative pitch, so the sound
  // still ends.
  Advance(engine().time().unscaledDeltaTime * std::max(0.01f, pitch));
}

void AudioSource::Advance(float seconds) {
  if (auto* a = Audio(); a && a->paused()) return;
  float len = clip ? clip->length() : 0.0f;
  time_ += seconds;
  if (time_ < len) return;
  if (loop && len > 0) {
    // Keeps the remainder even over several passes: 4.5 s into a 2 s clip becomes 0.5 s.
    time_ = std::fmod(time_, len);
    return;
  }
  // Also reached by a looping source with no clip or an empty one.
  Stop();
}

float AudioListener::volume() {
  auto* a = Audio();
  // Without an audio system the volume reads as full.
  return a ? a->volume() : 1.0f;
}
void AudioListener::setVolume(float v) {
  if (auto* a = Audio()) a->setVolume(v);
}
bool AudioListener::pause() {
  auto* a = Audio();
  return a && a->paused();
}
void AudioListener::setPause(bool p) {
  if (auto* a = Audio()) a->setPaused(p);
}

}  // namespace rf
