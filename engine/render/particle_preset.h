// Particle presets as content: content/particles/NAME.json holds the fields a
// preset sets, by their ParticleSystem names ({"duration": 2, "loop": false,
// "startSpeed": [6, 11], ...}); fields it leaves out keep their defaults. Loaded
// as the asset "particles/NAME".
#pragma once

#include <string>

#include "engine/core/engine.h"
#include "engine/render/particle_system.h"

namespace rf {

class ParticlePreset : public Asset {
 public:
  ParticleSettings settings;
};

// The settings a preset file's text gives; errors read "FILE: /field: what was expected".
Result<ParticleSettings> ParseParticlePreset(std::string text, const std::string& fileName);

void RegisterParticlePresetLoader(Engine& engine);

}  // namespace rf
