// Sound clips: mono float samples. Every clip comes from a small recipe,
// content/sounds/NAME.json ("sounds/NAME"), read and checked at load time and
// synthesised when first played, so a scene full of sounds loads at once and a
// silent run never pays for them; a missing or broken recipe gives a warning
// and a short beep in its place.
#pragma once

#include <functional>
#include <memory>
#include <string>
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

  // Synthesised on the first call when the clip was given a synthesis.
  const Samples& samples() const;
  void setSamples(Samples samples);
  // `count` samples that `make` gives when they are first asked for.
  void setSynthesis(int count, Synthesis make);
  bool synthesised() const { return !pending_; }

  float length() const { return static_cast<float>(count_) / kFrequency; }  // seconds
  int sampleCount() const { return count_; }

 private:
  mutable Samples samples_ = std::make_shared<std::vector<float>>();
  mutable Synthesis pending_;
  int count_ = 0;
};

// Synthesises the samples a recipe describes; errors name the JSON path.
Result<std::vector<float>> SynthesiseRecipe(const Json& recipe);
// Registers the "sounds" asset loader.
void RegisterSoundLoader(Engine& engine);

}  // namespace rf
