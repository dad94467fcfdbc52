#include "engine/render/pixel_image.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <algorithm>

namespace rf {

Result<PixelImage> LoadPng(const std::string& path) {
  int w = 0, h = 0, channels = 0;
  // The final 4 makes stb convert to RGBA, so the buffer size depends on 4 and not on `channels`,
  // which reports the file's own count.
  unsigned char* data = stbi_load(path.c_str(), &w, &h, &channels, 4);
  if (!data) return Error{path + ": cannot read image (" + stbi_failure_reason() + ")"};
  PixelImage img{w, h, std::vector<uint8_t>(data, data + static_cast<size_t>(w) * h * 4)};
  // The pixels were copied above; stb's buffer must be released with its own function.
  stbi_image_free(data);
  return img;
}

Status SavePng(const std::string& path, const PixelImage& image) {
  if (image.width <= 0 || image.height <= 0) return Error{path + ": empty image"};
  if (!stbi_write_png(path.c_str(), image.width, image.height, 4, image.rgba.data(),
                      image.width * 4))
    return Error{path + ": cannot write PNG"};
  return {};
}

PixelImage PlaceholderImage(int size) {
  PixelImage img{size, size, std::vector<uint8_t>(static_cast<size_t>(size) * size * 4)};
  // Size 32 gives cells of 8 pixels, four to a side. The minimum of 1 avoids dividing by zero for
  // sizes below 4.
  int cell = std::max(1, size / 4);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      bool magenta = ((x / cell) + (y / cell)) % 2 == 0;
      uint8_t* p = &img.rgba[(static_cast<size_t>(y) * size + x) * 4];
      p[0] = magenta ? 255 : 0;
      p[1] = 0;
      p[2] = magenta ? 255 : 0;
      p[3] = 255;
    }
  return img;
}

}  // namespace rf
