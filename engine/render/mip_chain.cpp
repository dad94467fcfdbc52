/*
 * Builds the chain by box filtering on the CPU. Each pass averages the current picture into a new
 * one, which then serves as the source of the next pass, until both sides are 1.
 */
#include "engine/render/mip_chain.h"

#include <algorithm>
#include <utility>

namespace rf {

namespace {

// The texels of the picture above that output texel i of n covers, of `size`.
std::pair<int, int> Footprint(int i, int n, int size) { return {i * size / n, (i + 1) * size / n}; }

PixelImage HalfOf(int width, int height, const uint8_t* rgba) {
  PixelImage out;
  out.width = std::max(1, width / 2);
  out.height = std::max(1, height / 2);
  out.rgba.resize(static_cast<size_t>(out.width) * out.height * 4);
  for (int y = 0; y < out.height; ++y) {
    auto [y0, y1] = Footprint(y, out.height, height);
    for (int x = 0; x < out.width; ++x) {
      // A source 5 wide gives an output 2 wide with footprints 0 to 2 and 2 to 5, so the spare
      // column joins the last texel.
      auto [x0, x1] = Footprint(x, out.width, width);
      int sum[4] = {0, 0, 0, 0};
      for (int sy = y0; sy < y1; ++sy)
        for (int sx = x0; sx < x1; ++sx)
          for (int k = 0; k < 4; ++k)
            sum[k] += rgba[(static_cast<size_t>(sy) * width + sx) * 4 + k];
      const int count = (y1 - y0) * (x1 - x0);
      uint8_t* o = &out.rgba[(static_cast<size_t>(y) * out.width + x) * 4];
      // Adding half the count rounds to nearest: a sum of 10 over 4 texels gives 12 / 4 = 3.
      for (int k = 0; k < 4; ++k) o[k] = static_cast<uint8_t>((sum[k] + count / 2) / count);
    }
  }
  return out;
}

}  // namespace

std::vector<PixelImage> MipChain(int width, int height, const uint8_t* rgba) {
  std::vector<PixelImage> levels;
  while (width > 1 || height > 1) {
    levels.push_back(HalfOf(width, height, rgba));
    width = levels.back().width;
    height = levels.back().height;
    // The pointer is taken again after each push, once HalfOf has finished reading the old one.
    rgba = levels.back().rgba.data();
  }
  return levels;
}

}  // namespace rf
