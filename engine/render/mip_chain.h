// A texture's smaller pictures, built on the CPU: the software rasteriser
// answers glGenerateMipmap by compiling a blit program, which costs far more
// at start-up than halving a picture by hand.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/render/pixel_image.h"

namespace rf {

// Levels 1 .. n below a w x h RGBA8 picture, each half the one above (rounded
// down, at least 1), each texel the rounded mean of the texels above it: 2 x 2,
// or 3 wide or high where an odd side leaves one over. Empty for a 1 x 1 picture.
std::vector<PixelImage> MipChain(int width, int height, const uint8_t* rgba);

}  // namespace rf
