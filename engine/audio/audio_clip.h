// Sound clips: mono float samples. Every clip comes from a small recipe,
// content/sounds/NAME.json ("sounds/NAME"), read and checked at load time and
// synthesised when first played, so a scene full of sounds loads at once and a
// silent run never pays for them; a missing or broken recipe gives a warning
// and a short beep in its place.
#pragma once

#include <functional>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/asset.h"
#include "engine/core/registry.h"
#include "engine/core/result.h"

namespace rf {

class Engine;

class AudioClip : public Asset {
 public:
  static constexpr int kFrequency = 44100;  // samples per second
  using Samples = std::shared_ptr<const std::vector<float>>;
  using Synthesis = std::function<std::vector<float>()>;

  std::string name;
  bool placeholder = false;

  AudioClip() = default;
  AudioClip(const AudioClip&) = delete;
  AudioClip& operator=(const AudioClip&) = delete;
  ~AudioClip() override;

  // Synthesised on the first call when the clip was given a synthesis (or
  // waited for when samplesSoon() has it under way).
  const Samples& samples() const;
  // The samples as they come: made on a worker thread of the clip's own, so the
  // caller need not wait (a voice that starts on a sound device).
  std::shared_future<Samples> samplesSoon() const;
  void setSamples(Samples samples);
  // `count` samples that `make` gives when they are first asked for.
  void setSynthesis(int count, Synthesis make);
  bool synthesised() const { return !pending_ && !coming_.valid(); }

  float length() const { return static_cast<float>(count_) / kFrequency; }  // seconds
  int sampleCount() const { return count_; }

 private:
  void Settle() const;  // takes what the worker made, once it is done

  mutable Samples samples_ = std::make_shared<std::vector<float>>();
  mutable Synthesis pending_;
  mutable std::shared_future<Samples> coming_;
  mutable std::thread worker_;
  int count_ = 0;
};

// Synthesises the samples a recipe describes; errors name the JSON path.
Result<std::vector<float>> SynthesiseRecipe(const Json& recipe);
// Registers the "sounds" asset loader.
void RegisterSoundLoader(Engine& engine);

}  // namespace rf
