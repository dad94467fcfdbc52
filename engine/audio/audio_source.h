// Audio sources play a clip; AudioListener holds the global volume.
#pragma once

#include <cstdint>

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"

namespace rf {

class AudioSource : public Behaviour {
 public:
  Ref<AudioClip> clip;
  float volume = 1;  // 0..1
  float pitch = 1;   // playback speed
  bool loop = false;
  bool playOnAwake = true;
  bool mute = false;

  void Play();
  void Stop();
  void Pause();
  void UnPause();
  // Plays a clip over whatever is playing, once; isPlaying does not see it.
  void PlayOneShot(AudioClip* oneShot, float volumeScale = 1);
  bool isPlaying() const { return playing_; }
  float time() const { return time_; }  // seconds into the clip
  void setTime(float seconds);

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Update() override;

 private:
  void Advance(float seconds);
  float Gain() const;
  bool playing_ = false;
  bool paused_ = false;
  float time_ = 0;
  uint64_t voice_ = 0;
};

class AudioListener : public Behaviour {
 public:
  // The global volume (0..1); 1 and unchangeable when the engine has no AudioSystem.
  static float volume();
  static void setVolume(float v);
  static bool pause();
  static void setPause(bool p);
};

}  // namespace rf
