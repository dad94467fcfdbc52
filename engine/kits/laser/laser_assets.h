// The laser effect's look, made in code and shared as assets of the "laser" folder:
//   laser/beamMain   a streak with a bright core across the beam, tiling along it
//   laser/beamNoise  tileable smooth noise that breaks the streak up
//   laser/beam2      the second beam variant: the "Beam" shader (additive) in red
//                    with both textures; a beam sets their scales every frame
//                    (_MainTex and _Noise) to its length times tiles per metre.
#pragma once

#include "engine/core/engine.h"
#include "engine/render/pixel_image.h"

namespace rf {

PixelImage MakeBeamStreak(int width = 64, int height = 16);
PixelImage MakeBeamNoise(int size = 64, int cells = 8, uint32_t seed = 7);

void RegisterLaserAssets(Engine& engine);

}  // namespace rf
