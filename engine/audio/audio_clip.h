// Sound clips: mono float samples. Every clip is synthesised at load time from
// a small recipe, content/sounds/NAME.json ("sounds/NAME"); a missing or broken
// recipe gives a warning and a short beep in its place.
#pragma once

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
  std::string name;
  std::shared_ptr<const std::vector<float>> samples = std::make_shared<std::vector<float>>();
  bool placeholder = false;
  float length() const { return static_cast<float>(samples->size()) / kFrequency; }  // seconds
  int sampleCount() const { return static_cast<int>(samples->size()); }
};

// Synthesises the samples a recipe describes; errors name the JSON path.
Result<std::vector<float>> SynthesiseRecipe(const Json& recipe);
// Registers the "sounds" asset loader.
void RegisterSoundLoader(Engine& engine);

}  // namespace rf
