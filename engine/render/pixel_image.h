// RGBA8 pixel buffers, rows top to bottom, and their PNG files.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/result.h"

namespace rf {

struct PixelImage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;  // width * height * 4
};

Result<PixelImage> LoadPng(const std::string& path);
Status SavePng(const std::string& path, const PixelImage& image);
// A magenta and black checkerboard: what a missing picture looks like.
PixelImage PlaceholderImage(int size = 32);

}  // namespace rf
