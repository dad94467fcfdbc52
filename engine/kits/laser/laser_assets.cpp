/*
 * Computes the laser's textures pixel by pixel and hands them out, with a material that uses them,
 * through an asset loader. The material asks the engine for its two textures by name, so its
 * request leads back to the same loader for them. Both pictures repeat without a seam, which
 * scrolling along a beam relies on.
 */
#include "engine/kits/laser/laser_assets.h"

#include <cmath>

#include "engine/render/material.h"
#include "engine/render/texture.h"

namespace rf {

namespace {

// Clamped first, so a value outside 0..1 saturates instead of wrapping round in the byte.
uint8_t Byte(float v) { return static_cast<uint8_t>(std::lround(Mathf::Clamp01(v) * 255)); }

// A repeatable value in 0..1 for a lattice point.
float Lattice(uint32_t x, uint32_t y, uint32_t seed) {
  // Unsigned arithmetic wraps by definition, so the hash gives the same value on any machine. Its
  // low 16 bits become the result, with both 0 and 1 possible.
  uint32_t h = x * 374761393u + y * 668265263u + seed * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return static_cast<float>((h ^ (h >> 16)) & 0xFFFF) / 65535.0f;
}

// The slope is zero at 0 and at 1, so neighbouring noise cells meet without a crease.
float Smooth(float t) { return t * t * (3 - 2 * t); }

const Color kBeamRed{1.0f, 0.15f, 0.1f, 1};

}  // namespace

PixelImage MakeBeamStreak(int width, int height) {
  PixelImage img{width, height, std::vector<uint8_t>(static_cast<size_t>(width) * height * 4)};
  for (int y = 0; y < height; ++y) {
    // Measured at pixel centres, so the streak is symmetric: with 16 rows the outer ones lie at
    // -0.469 and 0.469, where the bell curve below has faded to an alpha of 0.
    float across = (y + 0.5f) / height - 0.5f;  // -0.5 .. 0.5 over the beam's width
    float core = std::exp(-across * across / (2 * 0.12f * 0.12f));
    for (int x = 0; x < width; ++x) {
      // A faint ripple along the beam, whole periods so the texture tiles.
      float ripple = 0.85f + 0.15f * std::cos(2 * Mathf::PI * 3 * x / width);
      uint8_t* p = &img.rgba[(static_cast<size_t>(y) * width + x) * 4];
      // The colour only varies from 0.6 to 1; the alpha carries the beam's shape.
      p[0] = p[1] = p[2] = Byte(0.6f + 0.4f * core);
      p[3] = Byte(core * ripple);
    }
  }
  return img;
}

PixelImage MakeBeamNoise(int size, int cells, uint32_t seed) {
  PixelImage img{size, size, std::vector<uint8_t>(static_cast<size_t>(size) * size * 4)};
  // Pixels per lattice cell, 64 / 8 = 8 by default. Both size and cells must be above zero, as
  // they are used as divisors.
  float cell = static_cast<float>(size) / cells;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      // The whole part picks the cell and the rest the place in it: at 8 pixels per cell, x = 12
      // gives 1.5, halfway through cell 1.
      float fx = x / cell, fy = y / cell;
      auto ix = static_cast<uint32_t>(fx), iy = static_cast<uint32_t>(fy);
      float tx = Smooth(fx - ix), ty = Smooth(fy - iy);
      // Lattice coordinates wrap, so the picture tiles both ways.
      auto at = [&](uint32_t a, uint32_t b) { return Lattice(a % cells, b % cells, seed); };
      // Blends the cell's four corners, first along x on two edges and then along y between them.
      float top = at(ix, iy) + (at(ix + 1, iy) - at(ix, iy)) * tx;
      float bottom = at(ix, iy + 1) + (at(ix + 1, iy + 1) - at(ix, iy + 1)) * tx;
      uint8_t v = Byte(top + (bottom - top) * ty);
      uint8_t* p = &img.rgba[(static_cast<size_t>(y) * size + x) * 4];
      p[0] = p[1] = p[2] = v;
      p[3] = 255;
    }
  return img;
}

void RegisterLaserAssets(Engine& engine) {
  engine.RegisterAssetLoader(
      "laser", [&engine](const std::string& path) -> Result<std::unique_ptr<Asset>> {
        if (path == "laser/beamMain") return std::unique_ptr<Asset>(new Texture(MakeBeamStreak()));
        if (path == "laser/beamNoise") return std::unique_ptr<Asset>(new Texture(MakeBeamNoise()));
        if (path == "laser/beam2") {
          // Both lookups are tested before either result is used, so a failure is passed on as an
          // error and no half-textured material is made.
          auto main = engine.FindAsset("laser/beamMain");
          auto noise = engine.FindAsset("laser/beamNoise");
          if (!main || !noise) return Error{"laser/beam2: its textures could not be made"};
          auto m = std::make_unique<Material>("Beam");
          m->name = "laser/beam2";
          m->setColor(kBeamRed);
          m->SetTexture("_MainTex", static_cast<Texture*>(*main));
          m->SetTexture("_Noise", static_cast<Texture*>(*noise));
          return std::unique_ptr<Asset>(std::move(m));
        }
        return Error{"no asset '" + path + "' (laser/beamMain, laser/beamNoise, laser/beam2)"};
      });
}

}  // namespace rf
