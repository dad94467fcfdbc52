// Audio output: a mixer on SDL's audio device, or silence (headless runs, no
// device). Playback positions are kept on the main thread, from frame times,
// so a run reads the same whether or not it makes a sound.
//
//   engine.AddSystem<rf::AudioSystem>(headless ? rf::AudioOutput::Silent :
//   rf::AudioOutput::Device);
#pragma once

#include <atomic>
#include <cstdint>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/core/engine.h"

namespace rf {

// Buffer: no device, but voices are kept and Mix() renders them on request
// (offline rendering and tests of the mixer).
enum class AudioOutput { Device, Silent, Buffer };

class AudioClip;

class AudioSystem : public EngineSystem {
 public:
  // Registers the "sounds" asset loader. A device that cannot be opened logs a
  // warning and the system stays silent.
  explicit AudioSystem(AudioOutput output);
  ~AudioSystem() override;

  bool hasDevice() const { return device_ != 0; }
  float volume() const { return volume_; }  // the global volume, 0..1
  void setVolume(float v);
  bool paused() const { return paused_; }
  void setPaused(bool p) { paused_ = p; }

  // Voices for the mixer; ids are never reused.
  using Samples = std::shared_ptr<const std::vector<float>>;
  uint64_t StartVoice(Samples samples, float startSeconds, float gain, float pitch, bool loop);
  // A voice whose samples are still being made: it is heard once they are there.
  uint64_t StartVoice(std::shared_future<Samples> coming, float startSeconds, float gain,
                      float pitch, bool loop);
  // A clip's samples are only synthesised when there is something to mix them into;
  // for a sound device they are made off the main thread.
  uint64_t StartVoice(const AudioClip& clip, float startSeconds, float gain, float pitch,
                      bool loop);
  void UpdateVoice(uint64_t id, float gain, float pitch, bool loop);
  void StopVoice(uint64_t id);
  size_t voiceCount() const;

  // Mixes `frames` stereo frames into out (the device thread calls this),
  // through the output limiter: never louder than kCeiling.
  void Mix(float* out, int frames);
  static constexpr float kCeiling = 0.89f;  // about -1 dB full scale

 private:
  struct Voice {
    Samples samples;
    std::shared_future<Samples> coming;  // until the samples are there
    double cursor = 0;                   // sample index
    float gain = 1, pitch = 1;
    bool loop = false;
  };
  static bool StillComing(Voice& v);
  void Limit(float* out, int frames);

  uint32_t device_ = 0;
  bool keepVoices_ = false;       // a device or a buffer to mix into
  float limiterGain_ = 1;         // mixer thread only
  std::atomic<float> volume_{1};  // read by the device thread
  std::atomic<bool> paused_{false};
  mutable std::mutex mutex_;
  std::map<uint64_t, Voice> voices_;
  uint64_t nextId_ = 1;
};

}  // namespace rf
