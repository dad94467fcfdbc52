// One pixel of a frame read back from a window, counted from the top-left.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/render/pixel_image.h"

namespace rf::testpixels {

struct Rgb {
  int r, g, b;
};

inline Rgb At(const PixelImage& img, int x, int yFromTop) {
  const uint8_t* p = &img.rgba[(static_cast<size_t>(yFromTop) * img.width + x) * 4];
  return {p[0], p[1], p[2]};
}

}  // namespace rf::testpixels
