#include "engine/audio/audio_system.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>

#include "engine/audio/audio_clip.h"

namespace rf {

namespace {
void Callback(void* self, Uint8* stream, int bytes) {
  static_cast<AudioSystem*>(self)->Mix(reinterpret_cast<float*>(stream),
                                       bytes / static_cast<int>(2 * sizeof(float)));
}

// Without a sound card ALSA (and sndio, which goes through it) prints a
// screenful of its own errors before it fails, so SDL is pointed at its other
// drivers then (SDL_AUDIODRIVER, when set, still wins). "disk" and "dummy"
// are never picked unless asked for.
void SkipAlsaWithoutSoundCard() {
  std::error_code ec;
  if (std::filesystem::exists("/dev/snd", ec)) return;
  std::string drivers;
  for (int i = 0; i < SDL_GetNumAudioDrivers(); ++i) {
    std::string name = SDL_GetAudioDriver(i);
    if (name == "alsa" || name == "sndio" || name == "disk" || name == "dummy") continue;
    drivers += (drivers.empty() ? "" : ",") + name;
  }
  SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, drivers.empty() ? "none" : drivers.c_str(),
                          SDL_HINT_DEFAULT);
}
}  // namespace

AudioSystem::AudioSystem(AudioOutput output) {
  RegisterSoundLoader(engine());
  keepVoices_ = output == AudioOutput::Buffer;
  if (output != AudioOutput::Device) return;
  SkipAlsaWithoutSoundCard();
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    engine().Log(LogLevel::Warning, std::string("no sound, playing silent: ") + SDL_GetError());
    return;
  }
  SDL_AudioSpec want{}, have{};
  want.freq = AudioClip::kFrequency;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = 1024;
  want.callback = Callback;
  want.userdata = this;
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (device_ == 0) {
    engine().Log(LogLevel::Warning, std::string("no sound device: ") + SDL_GetError());
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return;
  }
  keepVoices_ = true;
  SDL_PauseAudioDevice(device_, 0);
}

AudioSystem::~AudioSystem() {
  if (device_) {
    SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
}

void AudioSystem::setVolume(float v) { volume_ = Mathf::Clamp01(v); }

uint64_t AudioSystem::StartVoice(Samples samples, float startSeconds, float gain, float pitch,
                                 bool loop) {
  std::lock_guard<std::mutex> lock(mutex_);
  uint64_t id = nextId_++;
  if (keepVoices_ && samples && !samples->empty())
    voices_[id] = {std::move(samples), {}, startSeconds * AudioClip::kFrequency, gain, pitch, loop};
  return id;
}

uint64_t AudioSystem::StartVoice(std::shared_future<Samples> coming, float startSeconds, float gain,
                                 float pitch, bool loop) {
  std::lock_guard<std::mutex> lock(mutex_);
  uint64_t id = nextId_++;
  if (keepVoices_ && coming.valid())
    voices_[id] = {nullptr, std::move(coming), startSeconds * AudioClip::kFrequency, gain, pitch,
                   loop};
  return id;
}

uint64_t AudioSystem::StartVoice(const AudioClip& clip, float startSeconds, float gain, float pitch,
                                 bool loop) {
  if (!keepVoices_) return StartVoice(Samples{}, startSeconds, gain, pitch, loop);
  if (device_ && !clip.synthesised())
    return StartVoice(clip.samplesSoon(), startSeconds, gain, pitch, loop);
  return StartVoice(clip.samples(), startSeconds, gain, pitch, loop);
}

// A voice whose samples are on their way takes them once they are there.
bool AudioSystem::StillComing(Voice& v) {
  if (v.samples) return false;
  if (v.coming.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return true;
  v.samples = v.coming.get();
  v.coming = {};
  return false;
}

void AudioSystem::UpdateVoice(uint64_t id, float gain, float pitch, bool loop) {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = voices_.find(id);
  if (it == voices_.end()) return;
  it->second.gain = gain;
  it->second.pitch = pitch;
  it->second.loop = loop;
}

void AudioSystem::StopVoice(uint64_t id) {
  std::lock_guard<std::mutex> lock(mutex_);
  voices_.erase(id);
}

size_t AudioSystem::voiceCount() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return voices_.size();
}

void AudioSystem::Mix(float* out, int frames) {
  std::memset(out, 0, sizeof(float) * 2 * frames);
  std::lock_guard<std::mutex> lock(mutex_);
  if (paused_) return;
  const float master = volume_;
  for (auto it = voices_.begin(); it != voices_.end();) {
    Voice& v = it->second;
    if (StillComing(v)) {
      ++it;
      continue;
    }
    if (!v.samples || v.samples->empty()) {  // nothing to play after all
      it = voices_.erase(it);
      continue;
    }
    const auto& s = *v.samples;
    const double n = static_cast<double>(s.size());
    bool done = false;
    for (int f = 0; f < frames; ++f) {
      if (v.cursor >= n) {
        if (!v.loop) {
          done = true;
          break;
        }
        v.cursor -= n;
      }
      float x = s[static_cast<size_t>(v.cursor)] * v.gain * master;
      out[2 * f] += x;
      out[2 * f + 1] += x;
      v.cursor += std::max(0.01f, v.pitch);
    }
    it = done ? voices_.erase(it) : std::next(it);
  }
  Limit(out, frames);
}

// Many loud voices at once (a blast among saws and fans) would clip: the gain
// drops at once to keep each frame under the ceiling and recovers over about
// a fifth of a second, so a burst ducks the rest instead of crackling.
void AudioSystem::Limit(float* out, int frames) {
  constexpr float kRecovery = 1.0f / (0.2f * AudioClip::kFrequency);
  for (int f = 0; f < frames; ++f) {
    float peak = std::max(std::fabs(out[2 * f]), std::fabs(out[2 * f + 1]));
    limiterGain_ = std::min(1.0f, limiterGain_ + kRecovery);
    if (peak * limiterGain_ > kCeiling) limiterGain_ = kCeiling / peak;
    out[2 * f] *= limiterGain_;
    out[2 * f + 1] *= limiterGain_;
  }
}

}  // namespace rf
