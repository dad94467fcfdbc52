// Textures: pictures for materials (_MainTex) and HUD images. Loaded from
// content/textures/NAME.png ("textures/NAME") or content/sprites/NAME.png
// ("sprites/NAME"); a missing file gives a warning and a checkerboard.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/asset.h"
#include "engine/core/result.h"
#include "engine/render/pixel_image.h"

namespace rf {

class Engine;

enum class TextureWrap { Repeat, Clamp };

class Texture : public Asset {
 public:
  Texture() = default;
  explicit Texture(PixelImage img) : image_(std::move(img)) {}

  int width() const { return image_.width; }
  int height() const { return image_.height; }
  const PixelImage& image() const { return image_; }
  void SetImage(PixelImage img) {
    image_ = std::move(img);
    ++version_;
  }
  uint64_t version() const { return version_; }  // bumps when the pixels change
  bool placeholder = false;                      // stands in for a missing file
  TextureWrap wrap = TextureWrap::Repeat;
  bool smooth = true;  // linear filtering; false for pixel art

 private:
  PixelImage image_;
  uint64_t version_ = 1;
};

// A texture from a PNG under contentDir; never fails: a missing or broken file
// logs a warning and gives the checkerboard placeholder.
std::unique_ptr<Texture> LoadTextureOrPlaceholder(Engine& engine, const std::string& assetPath);
// Registers the "textures" and "sprites" asset loaders.
void RegisterTextureLoaders(Engine& engine);

}  // namespace rf
